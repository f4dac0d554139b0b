// The assembly view's sequence matches: the ".aview" file beside the ace
// file, read as the view reads it at its first drawing, with the FASTA file
// its title line names checked against the assembly. Inputs of even length
// follow a title line naming a FASTA file that holds the assembly's
// consensus, so that their alignment lines are read; inputs of odd length
// are the whole file.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "assembly.h"
#include "assemblyView.h"
#include "clScaffold.h"
#include "contig.h"
#include "fuzzSupport.h"

namespace {

assemblyView* pViewOfSmallAssembly() {
  static assemblyView* pView = [] {
    writeFuzzFile("aview.ace", soFileOfTestData("small.ace"));
    Assembly* pAssembly = new Assembly(soFuzzPath("aview.ace").c_str(), false, true);
    std::string soFasta;
    assemblyView* p = new assemblyView;
    p->pAssembly_ = pAssembly;
    // every contig in a scaffold of its own, as a view shows them
    for (int c = 0; c < pAssembly->nNumContigs(); ++c) {
      Contig* pContig = pAssembly->pGetContig(c);
      soFasta += ">" + std::string(pContig->soGetName().data()) + "\n" + pContig->soGetUnpaddedConsensus().data() + "\n";
      clScaffold* pScaffold = new clScaffold;
      pScaffold->aContigs_.append(pContig);
      pScaffold->aContigIsComplemented_.append(false);
      pScaffold->nScaffoldNumber_ = c;
      p->aScaffolds_.append(pScaffold);
      pContig->nScaffoldNumber_ = c;
    }
    writeFuzzFile("matches.fasta", soFasta);
    return p;
  }();
  return pView;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  fuzzSetUpProgram();
  setFuzzUsePhdFiles(false);
  assemblyView* pView = nullptr;
  runFuzzReader([&] { pView = pViewOfSmallAssembly(); });
  if (!pView) std::abort();
  std::string soInput(reinterpret_cast<const char*>(pData), nSize);
  if (nSize % 2 == 0) soInput = "trindle " + soFuzzPath("matches.fasta") + " -tags\n\n" + soInput;
  const std::string soAview = std::string(pView->pAssembly_->filGetAceFileFullPathname().data()) + ".aview";
  FILE* pFile = std::fopen(soAview.c_str(), "w");
  if (!pFile) std::abort();
  if (!soInput.empty() && std::fwrite(soInput.data(), 1, soInput.size(), pFile) != soInput.size()) std::abort();
  if (std::fclose(pFile) != 0) std::abort();
  // the reader looks for the FASTA file in the current directory: the
  // project's edit_dir while it reads, the fuzzer's own directory after
  char szHere[4096];
  if (!getcwd(szHere, sizeof(szHere)) || chdir(soFuzzPath("").c_str()) != 0) std::abort();
  runFuzzReader([&] { pView->parseTrindleOutput(); });
  if (chdir(szHere) != 0) std::abort();
  return 0;
}
