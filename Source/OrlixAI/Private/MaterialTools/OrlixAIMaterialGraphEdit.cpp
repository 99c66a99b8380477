/*
 * Applies one JSON operation at a time to a material's expressions: wiring, unwiring, setting a
 * property or deleting a node. Each operation looks up what it names, records the objects it is
 * about to change with Modify, then makes the edit through the engine's editing library, the
 * property writer or the input itself. A false return comes with a message in OutError that quotes
 * the offending name or lists the valid inputs. Choosing the editor's working copy beforehand and
 * refreshing the editor afterwards are left to the caller.
 */
#include "MaterialTools/OrlixAIMaterialGraphEdit.h"

#include "MaterialEditingLibrary.h"
#include "MaterialTools/OrlixAIMaterialEditTarget.h"
#include "MaterialTools/OrlixAIMaterialExpressionProperty.h"
#include "MaterialTools/OrlixAIMaterialJson.h"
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

	/** The input name as the tools show it (its pin's name): empty for an unnamed input. */
	FString InputNameText(UMaterialExpression* Expression, int32 Index)
	{
		const FName Name = MaterialInputPinName(Expression, Index);
		return Name.IsNone() ? FString() : Name.ToString();
	}

	// The wire is held by the receiving input, so resetting it here disconnects the two nodes
	// without touching the source expression.
	void ClearInput(FExpressionInput& Input)
	{
		Input.Expression = nullptr;
		Input.OutputIndex = 0;
	}

	/** The expression that the operation's Field names (read into OutName); null with "<Field> '<name>' not found". */
	UMaterialExpression* FindFieldExpression(UMaterial* Material, const FJsonObject& Operation, const TCHAR* Field, FString& OutName, FString& OutError)
	{
		// An absent field reads as empty and matches no expression, so it is reported as, say,
		// from_node '' not found. OutName is filled in either case for use in later messages.
		OutName = StringField(Operation, Field);
		UMaterialExpression* Expression = FindExpressionByName(Material, OutName);
		if (!Expression)
		{
			OutError = FString::Printf(TEXT("%s '%s' not found"), Field, *OutName);
		}
		return Expression;
	}

	/** The material property that "to_property" names (read into OutName); false with an error for an unknown one. */
	bool ReadToProperty(const FJsonObject& Operation, FString& OutName, EMaterialProperty& OutProperty, FString& OutError)
	{
		OutName = StringField(Operation, TEXT("to_property"));
		if (!MaterialPropertyFromName(OutName, OutProperty))
		{
			OutError = FString::Printf(TEXT("unknown material property '%s'"), *OutName);
			return false;
		}
		return true;
	}
}

UMaterialExpression* FindExpressionByName(UMaterial* Material, const FString& Name)
{
	for (UMaterialExpression* Expression : Material->GetExpressions())
	{
		// The list can hold null entries, which are skipped. Case is ignored and the first match
		// is returned.
		if (Expression && Expression->GetName().Equals(Name, ESearchCase::IgnoreCase))
		{
			return Expression;
		}
	}
	return nullptr;
}

bool MaterialPropertyFromName(const FString& Name, EMaterialProperty& OutProperty)
{
	// Only names in the root table are accepted, in any case: "basecolor" gives MP_BaseColor.
	// OutProperty is left as it was when nothing matches.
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
		// Inputs that resolve to null are left out but the rest keep their real index, so the list
		// can read [0] "A", [2] "B".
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
	FString FromNode;
	UMaterialExpression* Source = MaterialGraphEditFields::FindFieldExpression(Material, Operation, TEXT("from_node"), FromNode, OutError);
	if (!Source)
	{
		return false;
	}
	// May stay empty: the editing library then uses the source's first output.
	const FString FromOutput = MaterialGraphEditFields::StringField(Operation, TEXT("from_output"));
	// The field's presence alone picks this branch and wins over to_node. An empty or unknown
	// to_property is an error, not a fallback to a node connection.
	if (Operation.HasField(TEXT("to_property")))
	{
		FString PropertyName;
		EMaterialProperty Property = MP_MAX;
		if (!MaterialGraphEditFields::ReadToProperty(Operation, PropertyName, Property, OutError))
		{
			return false;
		}
		// Modify captures the state as it is at the call, so it has to run before the wire is made
		// for undo to restore the old one.
		Material->Modify();
		if (!UMaterialEditingLibrary::ConnectMaterialProperty(Source, FromOutput, Property))
		{
			OutError = FString::Printf(TEXT("could not connect to property '%s' (check from_output name)"), *PropertyName);
			return false;
		}
		return true;
	}
	FString ToNode;
	UMaterialExpression* Target = MaterialGraphEditFields::FindFieldExpression(Material, Operation, TEXT("to_node"), ToNode, OutError);
	if (!Target)
	{
		return false;
	}
	const FString ToInput = MaterialGraphEditFields::StringField(Operation, TEXT("to_input"));
	// Only the target is recorded, because the connection is stored in its input and the source
	// does not change.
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
		FString PropertyName;
		EMaterialProperty Property = MP_MAX;
		if (!MaterialGraphEditFields::ReadToProperty(Operation, PropertyName, Property, OutError))
		{
			return false;
		}
		FExpressionInput* Input = Material->GetExpressionInputForProperty(Property);
		if (!Input)
		{
			OutError = FString::Printf(TEXT("property '%s' has no input on this material"), *PropertyName);
			return false;
		}
		// Recorded only once the input is known to exist. An input that is already empty is
		// cleared again and still counts as success.
		Material->Modify();
		MaterialGraphEditFields::ClearInput(*Input);
		return true;
	}
	FString ToNode;
	UMaterialExpression* Target = MaterialGraphEditFields::FindFieldExpression(Material, Operation, TEXT("to_node"), ToNode, OutError);
	if (!Target)
	{
		return false;
	}
	const FString ToInput = MaterialGraphEditFields::StringField(Operation, TEXT("to_input"));
	for (int32 Index = 0; Index < Target->CountInputs(); ++Index)
	{
		FExpressionInput* Input = Target->GetInput(Index);
		// An empty to_input takes the first non-null input, whatever its name, and the loop stops
		// there: on a node with inputs A and B only A is cleared. Otherwise the pin name must
		// match, ignoring case.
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
	FString Node;
	UMaterialExpression* Expression = MaterialGraphEditFields::FindFieldExpression(Material, Operation, TEXT("node"), Node, OutError);
	if (!Expression)
	{
		return false;
	}
	const FString PropertyName = MaterialGraphEditFields::StringField(Operation, TEXT("property"));
	const TSharedPtr<FJsonValue> Value = Operation.TryGetField(TEXT("value"));
	// Catches an absent field only. An explicit JSON null is a value object of its own and goes on
	// to the property writer.
	if (!Value)
	{
		OutError = TEXT("'value' is required for set_property");
		return false;
	}
	// SetExpressionProperty does no undo recording itself. This runs before the value is
	// validated, so a refused write leaves the expression recorded but unchanged.
	Expression->Modify();
	return SetExpressionProperty(Expression, PropertyName, Value, OutError);
}

bool OrlixAIMaterialGraphEdit::DeleteNode(UMaterial* Material, const FJsonObject& Operation, FString& OutError)
{
	FString Node;
	UMaterialExpression* Expression = MaterialGraphEditFields::FindFieldExpression(Material, Operation, TEXT("node"), Node, OutError);
	if (!Expression)
	{
		return false;
	}
	// Deletion changes both the node and the material's expression list, so both are recorded
	// first. Expression must not be used after the delete call.
	Expression->Modify();
	Material->Modify();
	UMaterialEditingLibrary::DeleteMaterialExpression(Material, Expression);
	return true;
}
