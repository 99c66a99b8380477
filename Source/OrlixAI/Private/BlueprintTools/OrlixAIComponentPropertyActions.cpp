// manage_components: reading and writing reflected properties of component templates.

#include "BlueprintTools/OrlixAIBlueprintBatch.h"
#include "BlueprintTools/OrlixAIComponentActions.h"
#include "BlueprintTools/OrlixAIComponentLookup.h"
#include "BlueprintTools/OrlixAITemplateEdit.h"
#include "BlueprintTools/OrlixAISkinnedMeshAnimation.h"
#include "Components/ActorComponent.h"
#include "Components/SkinnedMeshComponent.h"
#include "Engine/Blueprint.h"
#include "Misc/FeedbackContext.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAIFiniteNumbers.h"
#include "OrlixAIUtils.h"
#include "Server/OrlixAIRequestLimits.h"
#include "UObject/UnrealType.h"

namespace OrlixAIComponentActions
{
	using OrlixAIBlueprintBatch::Fail;
	using OrlixAIBlueprintBatch::ReadString;
	using OrlixAIBlueprintBatch::Succeed;

	static const TCHAR* const ModifiedPropertiesNote =
		TEXT("Only values differing from the component class defaults are listed; pass 'property' to read any specific one (inspect_class on the component class "
			 "lists all names). For skeletal mesh components, the 'animation' object holds mode/anim_class/skeleton.");

	/** The property's native type as reflection writes it, template arguments included (TArray<int32>). */
	static FString ComponentPropertyTypeText(const FProperty* Property)
	{
		// GetCPPType returns the outer type and puts the template arguments into Extended, so
		// "TArray" and "<int32>" are joined to "TArray<int32>".
		FString Extended;
		const FString Type = Property->GetCPPType(&Extended);
		return Type + Extended;
	}

	/** The property's value in Component in the text form set_component_property imports. */
	static FString ComponentPropertyValueText(const FProperty* Property, UActorComponent* Component)
	{
		FString Value;
		Property->ExportTextItem_Direct(Value, Property->ContainerPtrToValuePtr<void>(Component), nullptr, Component, 0);
		return Value;
	}

	/** The whole number an index text starts with ("1]" gives 1), saturated to 32 bits; 0 when it starts with none. */
	static int32 LeadingIndexOf(const FString& Text)
	{
		int32 Digits = 0;
		// Only the leading run of digits goes to the conversion, and the length test comes first
		// so that the index stays inside the text. For "12]" the count is 2 and Left(2) gives
		// "12". Reading it as a double lets a very long run be saturated instead of wrapping
		// round.
		while (Digits < Text.Len() && FChar::IsDigit(Text[Digits]))
		{
			++Digits;
		}
		return Digits == 0 ? 0 : OrlixAIUtils::SaturateToInt32(FCString::Atod(*Text.Left(Digits)));
	}

	/** The failure of a property text that addresses one element ("OverrideMaterials[1]") of a property of the class. */
	static bool FailIndexedProperty(FJsonObject& Result, const FString& ComponentName, const FString& BaseName, const FString& Rest)
	{
		// The base name picks the hint. "OverrideMaterials[2]" suggests set_material with index 2,
		// while any other property is pointed to writing the whole array as text.
		const FString Suggestion = BaseName.Equals(TEXT("OverrideMaterials"), ESearchCase::IgnoreCase)
			? FString::Printf(TEXT("Use the set_material action for material slots: {\"action\":\"set_material\",\"name\":\"%s\",\"material\":\"/Game/...\",\"index\":%d}"),
				  *ComponentName, LeadingIndexOf(Rest))
			: FString::Printf(TEXT("Set the whole array instead: property='%s', value='(elem0,elem1,...)' in UE text format"), *BaseName);
		return Fail(Result, TEXT("ARRAY_INDEX_UNSUPPORTED"),
			FString::Printf(TEXT("Reflection can't target one element of '%s' \u2014 indexed property access is not supported"), *BaseName), {Suggestion});
	}

	static FString ComponentNotFoundMessage(const FString& ComponentName)
	{
		return FString::Printf(TEXT("Component not found: %s (searched this Blueprint's components, parent Blueprint components, and native C++ components)"),
			*ComponentName);
	}

	// Template must not be null, because its class name goes into the message. Both callers get
	// here only after their lookup has succeeded.
	static FString PropertyNotFoundMessage(const FString& PropertyName, const FString& ComponentName, const UActorComponent* Template)
	{
		return FString::Printf(TEXT("Property '%s' not found on component '%s' (class: %s)"), *PropertyName, *ComponentName, *Template->GetClass()->GetName());
	}

	/** The template's values that differ from its archetype's (every value when the archetype is of another class). */
	static TArray<TSharedPtr<FJsonValue>> ListModifiedProperties(UActorComponent* Template)
	{
		const UObject* Archetype = Template->GetArchetype();
		// The comparison below applies a property of the template's class to both objects, so it
		// is valid only when the archetype is of exactly that class.
		const bool bCompare = Archetype && Archetype->GetClass() == Template->GetClass();
		TArray<TSharedPtr<FJsonValue>> Entries;
		for (TFieldIterator<FProperty> It(Template->GetClass()); It; ++It)
		{
			const FProperty* Property = *It;
			// Tested ahead of the comparison, so transient, duplicate-transient and deprecated
			// properties stay out of the list even when there is no archetype to compare with.
			if (Property->HasAnyPropertyFlags(CPF_Transient | CPF_DuplicateTransient | CPF_Deprecated))
			{
				continue;
			}
			if (bCompare && Property->Identical_InContainer(Template, Archetype))
			{
				continue;
			}
			TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
			Entry->SetStringField(TEXT("property"), Property->GetName());
			Entry->SetStringField(TEXT("type"), ComponentPropertyTypeText(Property));
			Entry->SetStringField(TEXT("value"), ComponentPropertyValueText(Property, Template));
			Entries.Add(MakeShared<FJsonValueObject>(Entry));
		}
		return Entries;
	}

	// Imports a text into one reflected property. The component is first looked up without
	// creating anything, and the names and the value are checked against that template; only then
	// is the template to write resolved and changed. 'value' is not among the required fields, so
	// an empty text goes on to the import checks, where the property's type decides whether it can
	// be read.
	bool SetComponentProperty(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
	{
		const FString Name = ReadString(Operation, TEXT("name"));
		const FString PropertyName = ReadString(Operation, TEXT("property"));
		const FString Value = ReadString(Operation, TEXT("value"));
		if (Name.IsEmpty() || PropertyName.IsEmpty())
		{
			return Fail(Result, OrlixAIErrorCodes::MissingField, TEXT("'name' and 'property' fields are required for set_component_property"));
		}
		FString Source;
		UActorComponent* Template = ResolveComponentTemplate(Blueprint, Name, Source, false);
		if (!Template)
		{
			return Fail(Result, TEXT("COMPONENT_NOT_FOUND"), ComponentNotFoundMessage(Name));
		}
		UClass* Class = Template->GetClass();
		// The result is not judged until the bracket test below has run, since a text with an
		// index finds no property here.
		FProperty* Property = Class->FindPropertyByName(FName(*PropertyName));
		FString BaseName;
		FString Rest;
		// Has to come before the missing-property check, or "OverrideMaterials[1]" would be
		// reported as an unknown property. Split cuts it into "OverrideMaterials" and "1]". When
		// the part before the bracket is no property either, the text falls through to that check.
		if (PropertyName.Split(TEXT("["), &BaseName, &Rest) && Class->FindPropertyByName(FName(*BaseName)))
		{
			return FailIndexedProperty(Result, Name, BaseName, Rest);
		}
		if (!Property)
		{
			return Fail(Result, OrlixAIErrorCodes::PropertyNotFound, PropertyNotFoundMessage(PropertyName, Name, Template));
		}
		// Refused although the property exists. The indexed form has already been answered above
		// with a hint that carries its index, so this one suggests slot 0.
		if (PropertyName.Equals(TEXT("OverrideMaterials"), ESearchCase::IgnoreCase))
		{
			return Fail(Result, TEXT("USE_SET_MATERIAL"), TEXT("OverrideMaterials can't be set via generic reflection"),
				{FString::Printf(TEXT("Use the set_material action once per slot: {\"action\":\"set_material\",\"name\":\"%s\",\"material\":\"/Game/...\",\"index\":0}"), *Name)});
		}
		// Read on a scratch value first: a failed import may have half-written the template, and a child's override is made only to be written.
		if (!OrlixAIFiniteNumbers::IsImportedTextFinite(*Property, Value, Template))
		{
			return Fail(Result, TEXT("INVALID_VALUE"), OrlixAIFiniteNumbers::NonFiniteMessage(PropertyName));
		}
		if (!OrlixAIFiniteNumbers::IsTextReadable(*Property, Value, Template))
		{
			return Fail(Result, TEXT("INVALID_VALUE"), FString::Printf(TEXT("Failed to parse value '%s' for property '%s'"), *OrlixAIRequestLimits::Quote(Value), *PropertyName));
		}
		// A value outside the property's range would be forced into it by the component's own edit and load hooks.
		if (const FString Outside = OrlixAIFiniteNumbers::WhyOutsideClampRange(*Property, Value, Template); !Outside.IsEmpty())
		{
			return Fail(Result, OrlixAIErrorCodes::InvalidValue, Outside);
		}
		// Property was found on the class of the checked template and stays valid here, because an
		// override is created with the class of the template it overrides.
		UActorComponent* Written = ResolveWrittenComponentTemplate(Blueprint, Name);
		if (!Written)
		{
			return Fail(Result, TEXT("COMPONENT_NOT_FOUND"), ComponentNotFoundMessage(Name));
		}
		// The import has to stay between the construction of Edit and Propagate, with Modify ahead
		// of it so that undo has the old value.
		const FOrlixAITemplateEdit Edit(Written);
		Written->Modify();
		// Imports the same text the checks above have read, with Written as the owning object;
		// messages from the parser go to GWarn.
		Property->ImportText_Direct(*Value, Property->ContainerPtrToValuePtr<void>(Written), Written, 0, GWarn);
		Edit.Propagate();
		Succeed(Result);
		Result.SetStringField(TEXT("component"), Name);
		Result.SetStringField(TEXT("property"), PropertyName);
		Result.SetStringField(TEXT("template_source"), Source);
		return false;
	}

	// Answers in one of two shapes: a summary of the whole template when 'property' is empty, or
	// the type and value of a single property. Both rest on a lookup that creates no override, so
	// for an inherited component without one the values are the ancestor's.
	bool GetComponentProperty(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
	{
		const FString Name = ReadString(Operation, TEXT("name"));
		const FString PropertyName = ReadString(Operation, TEXT("property"));
		if (Name.IsEmpty())
		{
			return Fail(Result, OrlixAIErrorCodes::MissingField, TEXT("'name' field is required for get_component_property"));
		}
		FString Source;
		UActorComponent* Template = ResolveComponentTemplate(Blueprint, Name, Source, false);
		if (!Template)
		{
			return Fail(Result, TEXT("COMPONENT_NOT_FOUND"), ComponentNotFoundMessage(Name));
		}
		// An empty property name is a valid request here, unlike in SetComponentProperty, where it
		// is a missing field.
		if (PropertyName.IsEmpty())
		{
			Succeed(Result);
			Result.SetStringField(TEXT("component"), Name);
			Result.SetStringField(TEXT("class"), Template->GetClass()->GetName());
			Result.SetStringField(TEXT("template_source"), Source);
			Result.SetArrayField(TEXT("modified_properties"), ListModifiedProperties(Template));
			// The animation object is added for the same family of components that GetAnimation
			// accepts; for others the field is absent rather than empty.
			if (Template->IsA<USkinnedMeshComponent>())
			{
				TSharedPtr<FJsonObject> Animation = MakeShared<FJsonObject>();
				EmitSkinnedMeshAnimInfo(Template, Animation);
				Result.SetObjectField(TEXT("animation"), Animation);
			}
			Result.SetStringField(TEXT("note"), ModifiedPropertiesNote);
			return false;
		}
		// The text is looked up whole, so "OverrideMaterials[0]" is not taken apart as it is when
		// writing and ends as an unknown property. Plain OverrideMaterials can be read here even
		// though SetComponentProperty refuses to write it.
		const FProperty* Property = Template->GetClass()->FindPropertyByName(FName(*PropertyName));
		if (!Property)
		{
			return Fail(Result, OrlixAIErrorCodes::PropertyNotFound, PropertyNotFoundMessage(PropertyName, Name, Template),
				{TEXT("Use the C++ property name (e.g. StaticMesh, OverrideMaterials, RelativeLocation, bVisible). get_component_property without 'property' lists the "
					  "template's modified values.")});
		}
		Succeed(Result);
		Result.SetStringField(TEXT("component"), Name);
		Result.SetStringField(TEXT("property"), PropertyName);
		Result.SetStringField(TEXT("type"), ComponentPropertyTypeText(Property));
		Result.SetStringField(TEXT("value"), ComponentPropertyValueText(Property, Template));
		Result.SetStringField(TEXT("template_source"), Source);
		return false;
	}
}
