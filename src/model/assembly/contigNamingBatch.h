#ifndef CONTIGNAMINGBATCH_H
#define CONTIGNAMINGBATCH_H

class Assembly;

// While one of these lives, Assembly::soGetNewContigName keeps the largest
// contig number it has seen instead of looking at every contig's name for
// each new contig: contigs added (Assembly::addContig) raise it, removing
// the contig that holds it makes it look again. The names are the same as
// without it; open it only around work that adds and removes contigs but
// renames none (taking many reads out into contigs of their own).
class contigNamingBatch {
 public:
  explicit contigNamingBatch(Assembly* pAssembly);
  ~contigNamingBatch();
  contigNamingBatch(const contigNamingBatch&) = delete;
  contigNamingBatch& operator=(const contigNamingBatch&) = delete;

 private:
  Assembly* pAssembly_;
};

#endif
