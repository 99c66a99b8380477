#pragma once

#include "CoreMinimal.h"
#include "MaterialTypes.h"
#include "Misc/Guid.h"

/** What every static parameter value has: the parameter it sets and whether the instance overrides it. */
struct FStaticParameterBase
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FMaterialParameterInfo ParameterInfo;
	bool bOverride = false;
	FGuid ExpressionGUID;

	bool operator==(const FStaticParameterBase& Other) const
	{
		return ParameterInfo == Other.ParameterInfo && bOverride == Other.bOverride;
	}
};

/** The value an instance gives a static switch parameter. */
struct FStaticSwitchParameter : public FStaticParameterBase
{
	ENGINE_API static UScriptStruct* StaticStruct();

	bool Value = false;

	bool operator==(const FStaticSwitchParameter& Other) const { return FStaticParameterBase::operator==(Other) && Value == Other.Value; }
};

/** The static parameter values the renderer reads. */
struct FStaticParameterSetRuntimeData
{
	ENGINE_API static UScriptStruct* StaticStruct();

	TArray<FStaticSwitchParameter> StaticSwitchParameters;

	bool operator==(const FStaticParameterSetRuntimeData& Other) const { return StaticSwitchParameters == Other.StaticSwitchParameters; }
};

/** The static parameters of an instance. */
struct FStaticParameterSet : public FStaticParameterSetRuntimeData
{
	ENGINE_API static UScriptStruct* StaticStruct();

	bool operator==(const FStaticParameterSet& Other) const { return FStaticParameterSetRuntimeData::operator==(Other); }
};
