#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/ObjectPtr.h"

/** The object as a To when it is one, else null. */
template <class To, class From>
auto Cast(From* Src) -> std::conditional_t<std::is_const_v<From>, const To*, To*>
{
	using ResultType = std::conditional_t<std::is_const_v<From>, const To*, To*>;
	return Src && Src->IsA(To::StaticClass()) ? static_cast<ResultType>(Src) : nullptr;
}

template <class To, class From>
To* Cast(const TObjectPtr<From>& Src)
{
	return Cast<To>(Src.Get());
}

template <class To, class From>
auto CastChecked(From* Src) -> decltype(Cast<To>(Src))
{
	auto Result = Cast<To>(Src);
	check(Result);
	return Result;
}

template <class To, class From>
To* CastChecked(const TObjectPtr<From>& Src)
{
	return CastChecked<To>(Src.Get());
}

/** The object as a To only when its class is exactly To. */
template <class To, class From>
auto ExactCast(From* Src) -> std::conditional_t<std::is_const_v<From>, const To*, To*>
{
	using ResultType = std::conditional_t<std::is_const_v<From>, const To*, To*>;
	return Src && Src->GetClass() == To::StaticClass() ? static_cast<ResultType>(Src) : nullptr;
}
