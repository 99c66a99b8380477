#pragma once

#include "CoreTypes.h"

class FString;
class FUtf8String;

template <typename T, typename SizeType = int32>
class TArrayView;
template <typename T>
using TArrayView64 = TArrayView<T, int64>;
template <typename T, typename SizeType = int32>
using TConstArrayView = TArrayView<const T, SizeType>;
template <typename T>
using TConstArrayView64 = TConstArrayView<T, int64>;

namespace UE::Core::Private
{
	// The string class of each character type the stand-in has one for.
	template <typename CharType>
	struct TCharTypeToStringType;

	template <>
	struct TCharTypeToStringType<TCHAR>
	{
		using Type = FString;
	};

	template <>
	struct TCharTypeToStringType<UTF8CHAR>
	{
		using Type = FUtf8String;
	};
}

/** The string class whose characters are CharType. */
template <typename CharType>
using TString = typename UE::Core::Private::TCharTypeToStringType<CharType>::Type;
