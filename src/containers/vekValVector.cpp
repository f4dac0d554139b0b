// The fixed-length vectors compiled once for the element types most owners
// use, so every member is checked by the compiler here.

#include "rwcstring.h"
#include "rwtptrvector.h"
#include "vekPtrVector.h"
#include "vekValVector.h"

template class RWTValVector<int>;
template class RWTValVector<unsigned int>;
template class RWTValVector<bool>;
template class RWTValVector<char>;
template class RWTValVector<signed char>;
template class RWTValVector<unsigned char>;
template class RWTValVector<float>;
template class RWTValVector<double>;
template class RWTValVector<RWCString>;

template class vekValVector<int>;
template class vekValVector<unsigned char>;
template class vekValVector<char>;
template class vekValVector<float>;
template class vekValVector<double>;
template class vekValVector<RWCString>;

template class RWTPtrVector<RWTValVector<int> >;
template class vekPtrVector<RWCString>;
