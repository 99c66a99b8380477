#pragma once

#include "CoreMinimal.h"
#include "Misc/Guid.h"
#include "UObject/Class.h"
#include "UObject/Object.h"

class UMaterial;
class UMaterialFunction;
class UMaterialExpression;

/**
 * An input of a material expression (or of the material itself): the expression and output it reads, and the
 * channels of that output it takes (a copy of the output's mask, so that a link to a channel output reads that
 * channel).
 */
struct FExpressionInput
{
	ENGINE_API static UScriptStruct* StaticStruct();

	TObjectPtr<UMaterialExpression> Expression;
	int32 OutputIndex = 0;
	FName InputName;
	int32 Mask = 0;
	int32 MaskR = 0;
	int32 MaskG = 0;
	int32 MaskB = 0;
	int32 MaskA = 0;

	bool IsConnected() const { return Expression != nullptr; }
	/** Reads the expression's output at that index, taking over the output's mask. */
	ENGINE_API void Connect(int32 InOutputIndex, UMaterialExpression* InExpression);
	bool operator==(const FExpressionInput& Other) const
	{
		return Expression == Other.Expression && OutputIndex == Other.OutputIndex && InputName == Other.InputName && Mask == Other.Mask &&
			MaskR == Other.MaskR && MaskG == Other.MaskG && MaskB == Other.MaskB && MaskA == Other.MaskA;
	}
};

/** An output of a material expression. */
struct FExpressionOutput
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FName OutputName;
	int32 Mask = 0;
	int32 MaskR = 0;
	int32 MaskG = 0;
	int32 MaskB = 0;
	int32 MaskA = 0;

	FExpressionOutput() = default;
	explicit FExpressionOutput(FName InOutputName, int32 InMask = 0, int32 InMaskR = 0, int32 InMaskG = 0, int32 InMaskB = 0, int32 InMaskA = 0)
		: OutputName(InOutputName), Mask(InMask), MaskR(InMaskR), MaskG(InMaskG), MaskB(InMaskB), MaskA(InMaskA)
	{
	}
	bool operator==(const FExpressionOutput& Other) const
	{
		return OutputName == Other.OutputName && Mask == Other.Mask && MaskR == Other.MaskR && MaskG == Other.MaskG && MaskB == Other.MaskB &&
			MaskA == Other.MaskA;
	}
};

/**
 * A node of a material graph. Its inputs are its FExpressionInput properties, in declaration order; its
 * outputs are listed in Outputs (an output with a mask gives those channels of the expression's value).
 * Property metadata says how the editor's node shows them, as the engine's reflection data does:
 * "RequiredInput" on an input ("false": the expression works without a link), "OverridingInputProperty" on the
 * property an open input uses instead, and "ShowAsInputPin" ("Primary" or "Advanced") on an edited property
 * the node shows as a pin of its own.
 */
class UMaterialExpression : public UObject
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpression, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpression();

	TObjectPtr<UMaterial> Material;
	TObjectPtr<UMaterialFunction> Function;
	int32 MaterialExpressionEditorX = 0;
	int32 MaterialExpressionEditorY = 0;
	FGuid MaterialExpressionGuid;
	FString Desc;
	TArray<FExpressionOutput> Outputs;
	/** Whether the node is drawn collapsed, its pins hidden. */
	uint32 bCollapsed : 1;

	/** The lines of the node's title. */
	ENGINE_API virtual void GetCaption(TArray<FString>& OutCaptions) const;
	virtual TArray<FExpressionOutput>& GetOutputs() { return Outputs; }
	/** The input at an index (null past the last); inputs are the expression's FExpressionInput properties. */
	ENGINE_API virtual FExpressionInput* GetInput(int32 InputIndex);
	ENGINE_API virtual FName GetInputName(int32 InputIndex) const;
	/** Whether the input must be linked for the expression to compile ("RequiredInput" metadata; true without it). */
	ENGINE_API virtual bool IsInputConnectionRequired(int32 InputIndex) const;
	ENGINE_API int32 CountInputs() const;
};
