#pragma once

#include "CoreTypes.h"

// The names known before any is made, as an enumeration (UnrealNames.inl lists them) and each as NAME_<name>.
#define REGISTER_NAME(num, name) name = num,
enum class EName : uint32
{
#include "UObject/UnrealNames.inl"
	MaxHardcodedNameIndex,
};
#undef REGISTER_NAME

#define REGISTER_NAME(num, name) inline constexpr EName NAME_##name = EName::name;
#include "UObject/UnrealNames.inl"
#undef REGISTER_NAME
