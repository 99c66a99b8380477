/*
 * Gives a texture sample a parameter identity: code holding only the base expression reads and
 * renames it through the virtual name methods, which all work on ParameterName.
 */
#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpressionTextureSample.h"

/** A texture sample whose texture a material instance can override, by parameter name. */
class UMaterialExpressionTextureSampleParameter : public UMaterialExpressionTextureSample
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionTextureSampleParameter, UMaterialExpressionTextureSample, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpressionTextureSampleParameter();

	FName ParameterName;
	FGuid ExpressionGUID;
	FName Group;
	int32 SortPriority = 32;

	virtual bool HasAParameterName() const override { return true; }
	virtual FName GetParameterName() const override { return ParameterName; }
	/* Stores the name as given, without looking for duplicates; ValidateParameterName is a
	   separate call. */
	virtual void SetParameterName(const FName& Name) override { ParameterName = Name; }
	ENGINE_API virtual void ValidateParameterName(const bool bAllowDuplicateName) override;
};
