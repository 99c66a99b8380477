#pragma once

#include "CoreMinimal.h"
#include "MaterialExpressionIO.h"
#include "Materials/MaterialExpression.h"

/** The type of a custom expression's result or additional output. */
enum ECustomMaterialOutputType : int
{
	CMOT_Float1,
	CMOT_Float2,
	CMOT_Float3,
	CMOT_Float4,
	CMOT_MaterialAttributes,
	CMOT_MAX,
};

template <>
ENGINE_API UEnum* StaticEnum<ECustomMaterialOutputType>();

/** One input of a custom expression: the name the code reads it by, which its pin shows. */
struct FCustomInput
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FName InputName;
	FExpressionInput Input;
};

/** An output of a custom expression beyond its return value, which the code writes by name. */
struct FCustomOutput
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FName OutputName;
	TEnumAsByte<ECustomMaterialOutputType> OutputType = CMOT_Float1;
};

/** A preprocessor definition the code is compiled with. */
struct FCustomDefine
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FString DefineName;
	FString DefineValue;
};

/**
 * HLSL written in the material. Its inputs are the entries of Inputs; its outputs the return value, then one per
 * named additional output (then named "return" and by their names).
 */
class UMaterialExpressionCustom : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionCustom, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionCustom();

	FString Code;
	TEnumAsByte<ECustomMaterialOutputType> OutputType = CMOT_Float1;
	FString Description;
	TArray<FCustomInput> Inputs;
	TArray<FCustomOutput> AdditionalOutputs;
	TArray<FCustomDefine> AdditionalDefines;
	TArray<FString> IncludeFilePaths;
	bool ShowCode;

	/** Makes Outputs the return value and the named additional outputs, labelled only when there are additional ones. */
	ENGINE_API void RebuildOutputs();
	void GetCaption(TArray<FString>& OutCaptions) const override;
	FExpressionInput* GetInput(int32 InputIndex) override;
	FName GetInputName(int32 InputIndex) const override;
};
