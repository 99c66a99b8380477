/*
 * Builds the JSON that describes material expressions and material functions.
 * SerializeMaterialExpression describes one node through InputArray and OutputArray, and
 * SerializeMaterialFunction puts a function's interface in front of the same node objects for its
 * whole graph. Links are given by the source expression's object name, the value each node also
 * reports as "id", so a reader can join the nodes into a graph. MaterialInputPinName and
 * MaterialOutputName decide how pins are called, and a change there changes the names the reply
 * shows. The code reads the objects and changes none of them.
 */
#include "MaterialTools/OrlixAIMaterialJson.h"

#include "MaterialGraph/MaterialGraphNode.h"
#include "Materials/MaterialExpression.h"
#include "Materials/MaterialExpressionFunctionInput.h"
#include "Materials/MaterialExpressionFunctionOutput.h"
#include "Materials/MaterialExpressionMaterialFunctionCall.h"
#include "Materials/MaterialFunction.h"
#include "Dom/JsonValue.h"
#include "UObject/Class.h"
#include "Templates/Casts.h"

namespace MaterialJsonHelpers
{
	// MaterialExpressionMultiply gives "Multiply"; a class name without that prefix is returned
	// whole.
	FString ExpressionClassWord(const UMaterialExpression* Expression)
	{
		FString Name = Expression->GetClass()->GetName();
		if (Name.StartsWith(TEXT("MaterialExpression"), ESearchCase::IgnoreCase))
		{
			Name.RightChopInline(FCString::Strlen(TEXT("MaterialExpression")));
		}
		return Name;
	}

	// A slot without an input is left out, yet "index" keeps the slot's own number: with slot 1
	// missing, the entries carry 0 and 2. Readers must use "index", not the position in the array.
	TArray<TSharedPtr<FJsonValue>> InputArray(UMaterialExpression* Expression)
	{
		TArray<TSharedPtr<FJsonValue>> Inputs;
		const int32 NumInputs = Expression->CountInputs();
		for (int32 Index = 0; Index < NumInputs; ++Index)
		{
			const FExpressionInput* Input = Expression->GetInput(Index);
			if (!Input)
			{
				continue;
			}
			TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
			Entry->SetNumberField(TEXT("index"), Index);
			Entry->SetStringField(TEXT("name"), MaterialInputPinName(Expression, Index).ToString());
			Entry->SetBoolField(TEXT("connected"), Input->Expression != nullptr);
			// "from" and "from_output" exist only on a connected input, so "connected" should be
			// tested before they are read.
			if (Input->Expression)
			{
				Entry->SetStringField(TEXT("from"), Input->Expression->GetName());
				Entry->SetNumberField(TEXT("from_output"), Input->OutputIndex);
			}
			Inputs.Add(MakeShared<FJsonValueObject>(Entry));
		}
		return Inputs;
	}

	// An output without a usable name is still listed, with an empty "name", so that "index" can
	// identify it.
	TArray<TSharedPtr<FJsonValue>> OutputArray(UMaterialExpression* Expression)
	{
		TArray<TSharedPtr<FJsonValue>> Outputs;
		const TArray<FExpressionOutput>& ExpressionOutputs = Expression->GetOutputs();
		for (int32 Index = 0; Index < ExpressionOutputs.Num(); ++Index)
		{
			TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
			Entry->SetNumberField(TEXT("index"), Index);
			Entry->SetStringField(TEXT("name"), MaterialOutputName(ExpressionOutputs[Index]));
			Outputs.Add(MakeShared<FJsonValueObject>(Entry));
		}
		return Outputs;
	}

	// Null expressions are dropped here, so the length of the result is the number of nodes
	// described, which may be less than the length of the view.
	TArray<TSharedPtr<FJsonValue>> ExpressionArray(TConstArrayView<TObjectPtr<UMaterialExpression>> Expressions)
	{
		TArray<TSharedPtr<FJsonValue>> Array;
		for (UMaterialExpression* Expression : Expressions)
		{
			if (Expression)
			{
				Array.Add(MakeShared<FJsonValueObject>(SerializeMaterialExpression(Expression)));
			}
		}
		return Array;
	}
}

FName MaterialInputPinName(UMaterialExpression* Expression, int32 InputIndex)
{
	// A call's input goes by its own name: the editor's library leaves out the type its pin shows after it.
	if (const UMaterialExpressionMaterialFunctionCall* Call = Cast<UMaterialExpressionMaterialFunctionCall>(Expression))
	{
		return Call->GetInputNameWithType(InputIndex, false);
	}
	return UMaterialGraphNode::GetShortenPinName(Expression->GetInputName(InputIndex));
}

FString MaterialOutputName(const FExpressionOutput& Output)
{
	// A name of its own wins over the channel masks, even when the output carries a single
	// channel.
	if (!Output.OutputName.IsNone())
	{
		return Output.OutputName.ToString();
	}
	// An unnamed output of one channel is shown by its pin's colour; the connect calls take the channel's letter.
	const int32 Channels = (Output.MaskR ? 1 : 0) | (Output.MaskG ? 2 : 0) | (Output.MaskB ? 4 : 0) | (Output.MaskA ? 8 : 0);
	// Each mask adds its own bit, so a single channel gives exactly 1, 2, 4 or 8. Red alone is 1
	// and yields "R"; red with green is 3 and falls to the empty default.
	switch (Channels)
	{
	case 1: return TEXT("R");
	case 2: return TEXT("G");
	case 4: return TEXT("B");
	case 8: return TEXT("A");
	default: return FString();
	}
}

FString MaterialEnumText(UEnum* Enum, int64 Value)
{
	// With a null Enum the value 2 comes out as the text "2".
	return Enum ? Enum->GetNameStringByValue(Value) : FString::Printf(TEXT("%lld"), Value);
}

TSharedPtr<FJsonObject> SerializeMaterialExpression(UMaterialExpression* Expression)
{
	TSharedPtr<FJsonObject> Json = MakeShared<FJsonObject>();
	const FString ClassWord = MaterialJsonHelpers::ExpressionClassWord(Expression);
	TArray<FString> Captions;
	Expression->GetCaption(Captions);
	Json->SetStringField(TEXT("id"), Expression->GetName());
	Json->SetStringField(TEXT("class"), ClassWord);
	// Captions may be empty, so the class word stands in before the first element is read.
	Json->SetStringField(TEXT("title"), Captions.IsEmpty() ? ClassWord : Captions[0]);
	Json->SetNumberField(TEXT("pos_x"), Expression->MaterialExpressionEditorX);
	Json->SetNumberField(TEXT("pos_y"), Expression->MaterialExpressionEditorY);
	if (Expression->HasAParameterName())
	{
		Json->SetStringField(TEXT("parameter_name"), Expression->GetParameterName().ToString());
	}
	// The cast gives null for other node classes, and a call may have no function assigned; in
	// both cases "function" is absent rather than empty.
	const UMaterialExpressionMaterialFunctionCall* Call = Cast<UMaterialExpressionMaterialFunctionCall>(Expression);
	if (Call && Call->MaterialFunction)
	{
		Json->SetStringField(TEXT("function"), Call->MaterialFunction->GetPathName());
	}
	Json->SetArrayField(TEXT("inputs"), MaterialJsonHelpers::InputArray(Expression));
	Json->SetArrayField(TEXT("outputs"), MaterialJsonHelpers::OutputArray(Expression));
	return Json;
}

TSharedPtr<FJsonObject> SerializeMaterialFunction(UMaterialFunction* Function)
{
	TSharedPtr<FJsonObject> Json = MakeShared<FJsonObject>();
	Json->SetStringField(TEXT("material"), Function->GetPathName());
	Json->SetStringField(TEXT("type"), TEXT("material_function"));
	if (!Function->Description.IsEmpty())
	{
		Json->SetStringField(TEXT("description"), Function->Description);
	}
	// The function reports its interface as pairs around the input and output nodes. The names,
	// ids and descriptions below are read from those nodes, hence the null test in both loops.
	TArray<FFunctionExpressionInput> Inputs;
	TArray<FFunctionExpressionOutput> Outputs;
	Function->GetInputsAndOutputs(Inputs, Outputs);
	TArray<TSharedPtr<FJsonValue>> InputArray;
	for (const FFunctionExpressionInput& Input : Inputs)
	{
		const UMaterialExpressionFunctionInput* Expression = Input.ExpressionInput;
		if (!Expression)
		{
			continue;
		}
		TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
		Entry->SetStringField(TEXT("name"), Expression->InputName.ToString());
		// The same id appears in "expressions", which links an interface entry to its node in the
		// graph.
		Entry->SetStringField(TEXT("id"), Expression->GetName());
		Entry->SetStringField(TEXT("input_type"), MaterialEnumText(StaticEnum<EFunctionInputType>(), Expression->InputType.GetValue()));
		if (!Expression->Description.IsEmpty())
		{
			Entry->SetStringField(TEXT("description"), Expression->Description);
		}
		InputArray.Add(MakeShared<FJsonValueObject>(Entry));
	}
	TArray<TSharedPtr<FJsonValue>> OutputArray;
	for (const FFunctionExpressionOutput& Output : Outputs)
	{
		const UMaterialExpressionFunctionOutput* Expression = Output.ExpressionOutput;
		if (!Expression)
		{
			continue;
		}
		TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
		Entry->SetStringField(TEXT("name"), Expression->OutputName.ToString());
		Entry->SetStringField(TEXT("id"), Expression->GetName());
		if (!Expression->Description.IsEmpty())
		{
			Entry->SetStringField(TEXT("description"), Expression->Description);
		}
		OutputArray.Add(MakeShared<FJsonValueObject>(Entry));
	}
	Json->SetArrayField(TEXT("function_inputs"), InputArray);
	Json->SetArrayField(TEXT("function_outputs"), OutputArray);
	const TArray<TSharedPtr<FJsonValue>> Expressions = MaterialJsonHelpers::ExpressionArray(Function->GetExpressions());
	Json->SetArrayField(TEXT("expressions"), Expressions);
	// Counts the listed nodes, so the number agrees with the array beside it.
	Json->SetNumberField(TEXT("expression_count"), Expressions.Num());
	return Json;
}
