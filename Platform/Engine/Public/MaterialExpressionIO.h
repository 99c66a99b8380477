#pragma once

#include "CoreMinimal.h"
#include "SceneTypes.h"
#include "UObject/Class.h"
#include "UObject/ObjectPtr.h"

class UMaterialExpression;

/**
 * An input of a material expression (or of the material itself): the expression and output it reads, and the
 * channels of that output it takes (a copy of the output's mask, so that a link to a channel output reads that
 * channel).
 */
struct FExpressionInput
{
	ENGINE_API static UScriptStruct* StaticStruct();

	class UMaterialExpression* Expression = nullptr;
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

/** An input that takes a whole material attributes value (Break, Blend and Get Material Attributes take one). */
struct FMaterialAttributesInput : FExpressionInput
{
	ENGINE_API static UScriptStruct* StaticStruct();

	/** The attributes connected upstream, one bit per EMaterialProperty; worked out again at each compile, never saved. */
	uint64 PropertyConnectedMask = 0;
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

/** An input of the material's final node: what it reads, and the value it stands for while unlinked. */
template <class InputType>
struct FMaterialInput : FExpressionInput
{
	FMaterialInput()
	{
		UseConstant = 0;
		Constant = {};
	}

	uint32 UseConstant : 1;
	InputType Constant;
};

struct FColorMaterialInput : FMaterialInput<FLinearColor>
{
	ENGINE_API static UScriptStruct* StaticStruct();

	/** The constant as the final node's pin shows it: "(R=0.500000,G=0.500000,B=0.500000,A=1.000000)". */
	ENGINE_API FString GetDefaultValue() const;
};

struct FScalarMaterialInput : FMaterialInput<float>
{
	ENGINE_API static UScriptStruct* StaticStruct();

	/** The constant in its shortest form ("0.5"). */
	ENGINE_API FString GetDefaultValue() const;
};

struct FShadingModelMaterialInput : FMaterialInput<uint32>
{
	ENGINE_API static UScriptStruct* StaticStruct();
};

struct FSubstrateMaterialInput : FMaterialInput<uint32>
{
	ENGINE_API static UScriptStruct* StaticStruct();
};

struct FVectorMaterialInput : FMaterialInput<FVector3f>
{
	ENGINE_API static UScriptStruct* StaticStruct();

	/** The components in their shortest form, joined by commas ("0.0,0.0,1.0"). */
	ENGINE_API FString GetDefaultValue() const;
};

struct FVector2MaterialInput : FMaterialInput<FVector2f>
{
	ENGINE_API static UScriptStruct* StaticStruct();

	/** "(X=0.0,Y=0.0)", each component in its shortest form. */
	ENGINE_API FString GetDefaultValue() const;
};
