// The ordered, sorted and two-dimensional templates compiled once for common
// element types, so every member is checked by the compiler here.

#include "rwcstring.h"
#include "rwt2dptrvector.h"
#include "rwt2dvalvector.h"
#include "rwtptrorderedvector.h"
#include "rwtptrsortedvector.h"
#include "rwtvalorderedvector.h"
#include "rwtvalsortedvector.h"
#include "vekPtrOrderedVector.h"
#include "vekPtrOrderedVector2.h"
#include "vekValOrderedVector.h"

// Explicit instantiation compiles every member of each template, including members no caller uses,
// so errors in them show up when this file is built.
template class RWTPtrOrderedVector<int>;
template class RWTPtrOrderedVector<RWCString>;
template class RWTPtrSortedVector<RWCString>;
template class vekPtrOrderedVector<RWCString>;
template class vekPtrOrderedVector2<RWCString>;

// The value containers also cover the offset vectors over both char and unsigned char.
template class RWTValOrderedVector<bool>;
template class RWTValOrderedVector<char>;
template class RWTValOrderedVector<int>;
template class RWTValOrderedVector<float>;
template class RWTValOrderedVector<RWCString>;
template class VEKValOrderedOffsetVector<char>;
template class VEKValOrderedOffsetVector<unsigned char>;
template class RWTValSortedVector<RWCString>;
template class vekValOrderedVector<RWCString>;
template class vekValOrderedVector<int>;

template class RWT2DValVector<int>;
template class RWT2DValVector<short>;
// The element type is itself a template, so this instantiates a two-dimensional grid of pointers
// to ordered vectors of RWCString.
template class RWT2DPtrVector<RWTPtrOrderedVector<RWCString> >;
