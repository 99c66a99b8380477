#pragma once

#include "CoreTypes.h"

class FString;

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
}

/** The string class whose characters are CharType. */
template <typename CharType>
using TString = typename UE::Core::Private::TCharTypeToStringType<CharType>::Type;
