#include "MaterialTools/OrlixAIMaterialGraphEdit.h"

#include "MaterialEditingLibrary.h"
#include "MaterialTools/OrlixAIMaterialEditTarget.h"
#include "MaterialTools/OrlixAIMaterialExpressionProperty.h"
#include "Materials/MaterialExpression.h"

namespace MaterialGraphEditFields
{
	/** A string field of an operation; absent (or not a string) reads as empty. */
	FString StringField(const FJsonObject& Operation, const TCHAR* Key)
	{
		FString Text;
		Operation.TryGetStringField(Key, Text);
		return Text;
	}

	/** The input name as the tools show it: empty for an unnamed input. */
	FString InputNameText(UMaterialExpression* Expression, int32 Index)
	{
		const FName Name = Expression->GetInputName(Index);
		return Name.IsNone() ? FString() : Name.ToString();
	}

	void ClearInput(FExpressionInput& Input)
	{
		Input.Expression = nullptr;
		Input.OutputIndex = 0;
	}
}

UMaterialExpression* FindExpressionByName(UMaterial* Material, const FString& Name)
{
	for (UMaterialExpression* Expression : Material->GetExpressions())
	{
		if (Expression && Expression->GetName().Equals(Name, ESearchCase::IgnoreCase))
		{
			return Expression;
		}
	}
	return nullptr;
}

bool MaterialPropertyFromName(const FString& Name, EMaterialProperty& OutProperty)
{
	for (const FOrlixAIMaterialRootProperty& Root : GMaterialRootProperties)
	{
		if (Name.Equals(Root.Name, ESearchCase::IgnoreCase))
		{
			OutProperty = Root.Property;
			return true;
		}
	}
	return false;
}

FString DescribeExpressionInputs(UMaterialExpression* Expression)
{
	TArray<FString> Entries;
	for (int32 Index = 0; Index < Expression->CountInputs(); ++Index)
	{
		if (!Expression->GetInput(Index))
		{
			continue;
		}
		const FString Name = MaterialGraphEditFields::InputNameText(Expression, Index);
		Entries.Add(Name.IsEmpty() ? FString::Printf(TEXT("[%d] \"\" (unnamed — pass to_input:\"\")"), Index)
								   : FString::Printf(TEXT("[%d] \"%s\""), Index, *Name));
	}
	return Entries.IsEmpty() ? FString(TEXT("(no inputs)")) : FString::Join(Entries, TEXT(", "));
}

bool OrlixAIMaterialGraphEdit::Connect(UMaterial* Material, const FJsonObject& Operation, FString& OutError)
{
	const FString FromNode = MaterialGraphEditFields::StringField(Operation, TEXT("from_node"));
	const FString FromOutput = MaterialGraphEditFields::StringField(Operation, TEXT("from_output"));
	UMaterialExpression* Source = FindExpressionByName(Material, FromNode);
	if (!Source)
	{
		OutError = FString::Printf(TEXT("from_node '%s' not found"), *FromNode);
		return false;
	}
	if (Operation.HasField(TEXT("to_property")))
	{
		const FString PropertyName = MaterialGraphEditFields::StringField(Operation, TEXT("to_property"));
		EMaterialProperty Property = MP_MAX;
		if (!MaterialPropertyFromName(PropertyName, Property))
		{
			OutError = FString::Printf(TEXT("unknown material property '%s'"), *PropertyName);
			return false;
		}
		Material->Modify();
		if (!UMaterialEditingLibrary::ConnectMaterialProperty(Source, FromOutput, Property))
		{
			OutError = FString::Printf(TEXT("could not connect to property '%s' (check from_output name)"), *PropertyName);
			return false;
		}
		return true;
	}
	const FString ToNode = MaterialGraphEditFields::StringField(Operation, TEXT("to_node"));
	const FString ToInput = MaterialGraphEditFields::StringField(Operation, TEXT("to_input"));
	UMaterialExpression* Target = FindExpressionByName(Material, ToNode);
	if (!Target)
	{
		OutError = FString::Printf(TEXT("to_node '%s' not found"), *ToNode);
		return false;
	}
	Target->Modify();
	if (!UMaterialEditingLibrary::ConnectMaterialExpressions(Source, FromOutput, Target, ToInput))
	{
		OutError = FString::Printf(TEXT("connection rejected (to_input='%s'). Valid inputs on '%s': %s. Verify from_output and value types too."), *ToInput,
			*ToNode, *DescribeExpressionInputs(Target));
		return false;
	}
	return true;
}

bool OrlixAIMaterialGraphEdit::Disconnect(UMaterial* Material, const FJsonObject& Operation, FString& OutError)
{
	if (Operation.HasField(TEXT("to_property")))
	{
		const FString PropertyName = MaterialGraphEditFields::StringField(Operation, TEXT("to_property"));
		EMaterialProperty Property = MP_MAX;
		if (!MaterialPropertyFromName(PropertyName, Property))
		{
			OutError = FString::Printf(TEXT("unknown material property '%s'"), *PropertyName);
			return false;
		}
		FExpressionInput* Input = Material->GetExpressionInputForProperty(Property);
		if (!Input)
		{
			OutError = FString::Printf(TEXT("property '%s' has no input on this material"), *PropertyName);
			return false;
		}
		Material->Modify();
		MaterialGraphEditFields::ClearInput(*Input);
		return true;
	}
	const FString ToNode = MaterialGraphEditFields::StringField(Operation, TEXT("to_node"));
	const FString ToInput = MaterialGraphEditFields::StringField(Operation, TEXT("to_input"));
	UMaterialExpression* Target = FindExpressionByName(Material, ToNode);
	if (!Target)
	{
		OutError = FString::Printf(TEXT("to_node '%s' not found"), *ToNode);
		return false;
	}
	for (int32 Index = 0; Index < Target->CountInputs(); ++Index)
	{
		FExpressionInput* Input = Target->GetInput(Index);
		if (Input && (ToInput.IsEmpty() || MaterialGraphEditFields::InputNameText(Target, Index).Equals(ToInput, ESearchCase::IgnoreCase)))
		{
			Target->Modify();
			MaterialGraphEditFields::ClearInput(*Input);
			Target->MarkPackageDirty();
			return true;
		}
	}
	OutError = FString::Printf(TEXT("input '%s' not found on '%s'. Valid inputs: %s"), *ToInput, *ToNode, *DescribeExpressionInputs(Target));
	return false;
}

bool OrlixAIMaterialGraphEdit::SetProperty(UMaterial* Material, const FJsonObject& Operation, FString& OutError)
{
	const FString Node = MaterialGraphEditFields::StringField(Operation, TEXT("node"));
	const FString PropertyName = MaterialGraphEditFields::StringField(Operation, TEXT("property"));
	UMaterialExpression* Expression = FindExpressionByName(Material, Node);
	if (!Expression)
	{
		OutError = FString::Printf(TEXT("node '%s' not found"), *Node);
		return false;
	}
	const TSharedPtr<FJsonValue> Value = Operation.TryGetField(TEXT("value"));
	if (!Value)
	{
		OutError = TEXT("'value' is required for set_property");
		return false;
	}
	Expression->Modify();
	return SetExpressionProperty(Expression, PropertyName, Value, OutError);
}

bool OrlixAIMaterialGraphEdit::DeleteNode(UMaterial* Material, const FJsonObject& Operation, FString& OutError)
{
	const FString Node = MaterialGraphEditFields::StringField(Operation, TEXT("node"));
	UMaterialExpression* Expression = FindExpressionByName(Material, Node);
	if (!Expression)
	{
		OutError = FString::Printf(TEXT("node '%s' not found"), *Node);
		return false;
	}
	Expression->Modify();
	Material->Modify();
	UMaterialEditingLibrary::DeleteMaterialExpression(Material, Expression);
	return true;
}
