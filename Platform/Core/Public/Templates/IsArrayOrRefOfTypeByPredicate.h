#pragma once

#include "CoreTypes.h"

/**
 * Whether T is a const array, or a reference to one, of an element type that Predicate accepts: what a format
 * literal (TEXT("...")) is. The logging macros test their format with it.
 */
template <typename T, template <typename> class Predicate>
struct TIsArrayOrRefOfTypeByPredicate
{
	enum { Value = false };
};

template <typename ArrType, unsigned int N, template <typename> class Predicate>
struct TIsArrayOrRefOfTypeByPredicate<const ArrType[N], Predicate>
{
	enum { Value = Predicate<ArrType>::Value };
};

template <typename ArrType, unsigned int N, template <typename> class Predicate>
struct TIsArrayOrRefOfTypeByPredicate<const ArrType (&)[N], Predicate>
{
	enum { Value = Predicate<ArrType>::Value };
};
