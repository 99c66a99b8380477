#pragma once

#include "CoreMinimal.h"
#include "Misc/Guid.h"
#include "UObject/Class.h"
#include "UObject/Object.h"

class UMaterial;
class UMaterialFunction;
class UMaterialExpression;

/** An input of a material expression (or of the material itself): the expression and output it reads. */
struct ENGINE_API FExpressionInput
{
	static UScriptStruct* StaticStruct();

	TObjectPtr<UMaterialExpression> Expression;
	int32 OutputIndex = 0;
	FName InputName;

	bool IsConnected() const { return Expression != nullptr; }
	void Connect(int32 InOutputIndex, UMaterialExpression* InExpression)
	{
		OutputIndex = InOutputIndex;
		Expression = InExpression;
	}
	bool operator==(const FExpressionInput& Other) const { return Expression == Other.Expression && OutputIndex == Other.OutputIndex && InputName == Other.InputName; }
};

/** An output of a material expression. */
struct ENGINE_API FExpressionOutput
{
	static UScriptStruct* StaticStruct();

	FName OutputName;
	int32 Mask = 0;
	int32 MaskR = 0;
	int32 MaskG = 0;
	int32 MaskB = 0;
	int32 MaskA = 0;

	FExpressionOutput() = default;
	explicit FExpressionOutput(FName InOutputName) : OutputName(InOutputName) {}
	bool operator==(const FExpressionOutput& Other) const { return OutputName == Other.OutputName && Mask == Other.Mask; }
};

/**
 * A node of a material graph. Its inputs are its FExpressionInput properties, in declaration order; its
 * outputs are listed in Outputs.
 */
class ENGINE_API UMaterialExpression : public UObject
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpression, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterialExpression();

	TObjectPtr<UMaterial> Material;
	TObjectPtr<UMaterialFunction> Function;
	int32 MaterialExpressionEditorX = 0;
	int32 MaterialExpressionEditorY = 0;
	FGuid MaterialExpressionGuid;
	FString Desc;
	TArray<FExpressionOutput> Outputs;

	/** The lines of the node's title. */
	virtual void GetCaption(TArray<FString>& OutCaptions) const;
	virtual TArray<FExpressionOutput>& GetOutputs() { return Outputs; }
	/** The input at an index (null past the last); inputs are the expression's FExpressionInput properties. */
	virtual FExpressionInput* GetInput(int32 InputIndex);
	virtual FName GetInputName(int32 InputIndex) const;
	int32 CountInputs() const;
};
