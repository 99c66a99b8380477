#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "Templates/CopyQualifiersFromTo.h"
#include "UObject/ObjectPtr.h"

/** The object as a To when it is one, else null; a const object gives a const To. */
template <typename To, typename From>
FORCEINLINE TCopyQualifiersFromTo_T<From, To>* Cast(From* Src)
{
	using ResultType = TCopyQualifiersFromTo_T<From, To>*;
	return Src && Src->IsA(To::StaticClass()) ? static_cast<ResultType>(Src) : nullptr;
}

template <typename To, typename From>
FORCEINLINE TCopyQualifiersFromTo_T<From, To>* Cast(const TObjectPtr<From>& Src)
{
	return Cast<To>(Src.Get());
}

/** Cast that must succeed: a null or other object is a fatal error. */
template <typename To, typename From>
FORCEINLINE TCopyQualifiersFromTo_T<From, To>* CastChecked(From* Src)
{
	TCopyQualifiersFromTo_T<From, To>* Result = Cast<To>(Src);
	check(Result);
	return Result;
}

template <typename To, typename From>
FORCEINLINE TCopyQualifiersFromTo_T<From, To>* CastChecked(const TObjectPtr<From>& Src)
{
	return CastChecked<To>(Src.Get());
}

/** The object as a To only when its class is exactly To. */
template <typename To, typename From>
FORCEINLINE TCopyQualifiersFromTo_T<From, To>* ExactCast(From* Src)
{
	using ResultType = TCopyQualifiersFromTo_T<From, To>*;
	return Src && Src->GetClass() == To::StaticClass() ? static_cast<ResultType>(Src) : nullptr;
}
