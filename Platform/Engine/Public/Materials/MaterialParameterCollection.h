#pragma once

#include "CoreMinimal.h"
#include "Misc/Guid.h"
#include "UObject/Object.h"

/** What scalar and vector parameters of a collection share: the name materials read it by, and an id that outlives renames. */
struct FCollectionParameterBase
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FCollectionParameterBase() : Id(FGuid::NewGuid()) {}

	FName ParameterName;
	FGuid Id;
};

struct FCollectionScalarParameter : public FCollectionParameterBase
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FCollectionScalarParameter() { ParameterName = FName(TEXT("Scalar")); }

	float DefaultValue = 0.0f;
};

struct FCollectionVectorParameter : public FCollectionParameterBase
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FCollectionVectorParameter() { ParameterName = FName(TEXT("Vector")); }

	FLinearColor DefaultValue = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
};

/** An asset of named scalar and vector parameters that any number of materials read (through collection parameter expressions). */
class UMaterialParameterCollection : public UObject
{
	DECLARE_CLASS_INTRINSIC(UMaterialParameterCollection, UObject, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialParameterCollection() = default;

	/** Tells the materials that read the collection when to compile again. */
	FGuid StateId;
	TArray<FCollectionScalarParameter> ScalarParameters;
	TArray<FCollectionVectorParameter> VectorParameters;

	/** The name of the parameter of that id, None when the collection has none. */
	FName GetParameterName(const FGuid& Id) const;
	/** The id of the parameter of that name, an invalid id when the collection has none. */
	ENGINE_API FGuid GetParameterId(FName ParameterName) const;
};
