#ifndef ASSEMBLYVIEWSUPPORT_H
#define ASSEMBLYVIEWSUPPORT_H

// The assembly view as a test sees it: on the screen or not, and the
// contigs its scaffolds hold, to compare with the assembly's.

#include <set>
#include <string>

#include "assembly.h"
#include "assemblyView.h"
#include "clScaffold.h"
#include "contig.h"
#include "guiAssemblyView.h"
#include "inProcessGuiSupport.h"
#include "sorvel.h"

namespace assemblyViewSupport {

// The contigs the open assembly view shows, by name; empty without a view.
inline std::set<std::string> aContigsInAssemblyView() {
  std::set<std::string> a;
  assemblyView* pView = SorVel::pGlobalSorVel_->pAssemblyView_;
  if (!pView) return a;
  for (int s = 0; s < pView->aScaffolds_.length(); ++s)
    for (int c = 0; c < pView->aScaffolds_[s]->aContigs_.length(); ++c)
      a.insert(pView->aScaffolds_[s]->aContigs_[c]->soGetName().data());
  return a;
}

inline std::set<std::string> aContigsOfAssembly() {
  std::set<std::string> a;
  Assembly* pAssembly = SorVel::pGlobalSorVel_->pAssembly_;
  for (int c = 0; c < pAssembly->nNumContigs(); ++c) a.insert(pAssembly->pGetContig(c)->soGetName().data());
  return a;
}

inline bool bAssemblyViewOnScreen() {
  assemblyView* pView = SorVel::pGlobalSorVel_->pAssemblyView_;
  return pView && pView->pDisplay_ &&
         inProcessGui::bIsViewable(static_cast<GuiAssemblyView*>(pView->pDisplay_)->widPopupShell_);
}

}  // namespace assemblyViewSupport

#endif
