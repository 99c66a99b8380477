/*
 * Declares reflected enums, a struct and three object classes whose members span many kinds of
 * property, from numbers and text to object references, containers, a nested struct and fixed
 * arrays. The derived class adds one number to everything it inherits, which gives a two-level
 * class chain with properties on both levels.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/Object.h"

// Native types that exist only in these tests, registered as the engine's own types are.

enum class ETestMode : uint8
{
	Idle,
	Walking,
	Running,
};
DECLARE_INTRINSIC_ENUM(ETestMode, )

namespace ETestLegacy
{
	enum Type
	{
		TL_First,
		TL_Second,
	};
}
DECLARE_INTRINSIC_ENUM(ETestLegacy::Type, )

struct FTestInner
{
	static UScriptStruct* StaticStruct();

	FString Label;
	TArray<int32> Numbers;
	// FString's own == ignores letter case, so Label goes through Equals with CaseSensitive:
	// labels "abc" and "ABC" make two structs unequal.
	bool operator==(const FTestInner& Other) const { return Label.Equals(Other.Label, ESearchCase::CaseSensitive) && Numbers == Other.Numbers; }
};

class UTestObject : public UObject
{
	DECLARE_CLASS_INTRINSIC(UTestObject, UObject, CLASS_Native, TEXT("/Script/OrlixTests"))

public:
	UTestObject() = default;

	int32 Count = 7;
	float Ratio = 0.5f;
	bool bEnabled = false;
	FName Tag;
	FString Label;
	FText Title;
	FVector Location;
	FLinearColor Tint;
	ETestMode Mode = ETestMode::Idle;
	TEnumAsByte<ETestLegacy::Type> Legacy;
	TObjectPtr<UObject> Target;
	TArray<TObjectPtr<UObject>> Children;
	TSubclassOf<UObject> ClassRef;
	TArray<FString> Words;
	TSet<FName> Names;
	TMap<FName, int32> Scores;
	FTestInner Inner;
	int32 Fixed[3] = {1, 2, 3};
	int32 Scratch = 0;

	void GetAssetRegistryTags(TArray<FAssetRegistryTag>& OutTags) const override
	{
		OutTags.Add(FAssetRegistryTag(TEXT("Label"), Label, FAssetRegistryTag::TT_Alphabetical));
	}
};

class UTestDerivedObject : public UTestObject
{
	DECLARE_CLASS_INTRINSIC(UTestDerivedObject, UTestObject, CLASS_Native, TEXT("/Script/OrlixTests"))

public:
	UTestDerivedObject() = default;
	double Extra = 0.0;
};

/** Plain values side by side in memory, with members that an undo step does not record among them. */
class UTestPlainObject : public UObject
{
	DECLARE_CLASS_INTRINSIC(UTestPlainObject, UObject, CLASS_Native, TEXT("/Script/OrlixTests"))

public:
	UTestPlainObject() = default;

	int32 First = 0;
	int32 Unrecorded = 0;
	int32 Second = 0;
	// The two one-bit flags share a byte, so copying that byte whole to restore bRecordedBit would
	// overwrite bUnrecordedBit as well; a bit mask is needed to touch one alone.
	uint8 bRecordedBit : 1 = 0;
	uint8 bUnrecordedBit : 1 = 0;
	ETestMode Mode = ETestMode::Idle;
	double Wide = 0.0;
	TObjectPtr<UObject> Target;
	int32 Fixed[2] = {0, 0};
};
