/*
 * Writes a JSON value into a reflected property of a material expression. The entry point finds
 * the property by name, refuses it unless it is editable, and hands it to a dispatcher that picks
 * the conversion from the property's type; object references and structs have writers of their
 * own. Values are validated before they are stored, so a failure leaves the old value in place and
 * puts the reason in OutError. The package is marked dirty only after a successful write.
 */
#include "MaterialTools/OrlixAIMaterialExpressionProperty.h"

#include "Dom/JsonObject.h"
#include "Materials/MaterialExpression.h"
#include "OrlixAIFiniteNumbers.h"
#include "OrlixAIUtils.h"
#include "UObject/UnrealType.h"

namespace MaterialExpressionPropertyWrite
{
	// Tries a direct lookup, then walks the class's properties, inherited ones included, comparing
	// names without case. The first match wins; null means there is none.
	FProperty* FindExpressionProperty(const UClass* Class, const FString& PropertyName)
	{
		if (FProperty* Exact = Class->FindPropertyByName(FName(*PropertyName)))
		{
			return Exact;
		}
		for (TFieldIterator<FProperty> It(Class); It; ++It)
		{
			if (It->GetName().Equals(PropertyName, ESearchCase::IgnoreCase))
			{
				return *It;
			}
		}
		return nullptr;
	}

	/** A number field of a colour object; a missing or non-number component is 0. */
	double ColorComponent(const FJsonObject& Object, const TCHAR* Key, double Missing)
	{
		double Number = 0.0;
		return Object.TryGetNumberField(Key, Number) ? Number : Missing;
	}

	/** [r,g,b(,a)] with at least three elements, or {"r","g","b"(,"a")}; alpha defaults to 1. Read in double, for the range check. */
	bool ReadColor(const FJsonValue& Value, double (&OutRGBA)[4])
	{
		const TArray<TSharedPtr<FJsonValue>>* Items = nullptr;
		if (Value.TryGetArray(Items) && Items->Num() >= 3)
		{
			// Index 3 is past the end of a three-element array, so [0.2,0.4,0.6] gives 0.2, 0.4,
			// 0.6, 1. Elements after the fourth are ignored.
			for (int32 Index = 0; Index < 4; ++Index)
			{
				OutRGBA[Index] = Index < Items->Num() ? (*Items)[Index]->AsNumber() : 1.0;
			}
			return true;
		}
		const TSharedPtr<FJsonObject>* Object = nullptr;
		// A too short array also gets here and fails, as it is no object. An object passes even
		// with keys missing: {"g":0.5} gives 0, 0.5, 0, 1.
		if (Value.TryGetObject(Object))
		{
			OutRGBA[0] = ColorComponent(**Object, TEXT("r"), 0.0);
			OutRGBA[1] = ColorComponent(**Object, TEXT("g"), 0.0);
			OutRGBA[2] = ColorComponent(**Object, TEXT("b"), 0.0);
			OutRGBA[3] = ColorComponent(**Object, TEXT("a"), 1.0);
			return true;
		}
		return false;
	}

	// An empty path clears the reference. A path that does not load is an error and leaves the
	// current reference alone.
	bool WriteObjectReference(UMaterialExpression* Expression, const FObjectPropertyBase* Property, const FString& PropertyName, const FJsonValue& Value,
		FString& OutError)
	{
		const FString Path = Value.AsString();
		UObject* Loaded = nullptr;
		if (!Path.IsEmpty())
		{
			// A class property refers to a UClass, so its path is loaded as a class; other
			// references ask for the property's own class, so an asset of an unrelated type fails
			// to load.
			UClass* Wanted = CastField<FClassProperty>(Property) ? UClass::StaticClass() : Property->PropertyClass.Get();
			Loaded = StaticLoadObject(Wanted, nullptr, *Path, nullptr, LOAD_None, nullptr, true);
			if (!Loaded)
			{
				OutError = FString::Printf(TEXT("Could not load asset '%s' for property '%s'"), *Path, *PropertyName);
				return false;
			}
		}
		Property->SetObjectPropertyValue_InContainer(Expression, Loaded);
		return true;
	}

	// Handles FLinearColor and FVector only. A vector shares the colour reader, taking its
	// components from the first three array elements or from r, g and b; a fourth value is neither
	// range-checked nor stored for it.
	bool WriteStruct(UMaterialExpression* Expression, const FStructProperty* Property, const FString& PropertyName, const FJsonValue& Value, FString& OutError)
	{
		double RGBA[4] = {0.0, 0.0, 0.0, 1.0};
		const bool bColor = Property->Struct == TBaseStructure<FLinearColor>::Get();
		if (bColor || Property->Struct == TBaseStructure<FVector>::Get())
		{
			if (!ReadColor(Value, RGBA))
			{
				OutError = bColor ? TEXT("Expected [r,g,b,a] or {r,g,b,a} for color property") : TEXT("Expected [x,y,z] for vector property");
				return false;
			}
			// Both go through single precision, as the reader always has: a vector's components too.
			if (!OrlixAIFiniteNumbers::FitsFloat({RGBA[0], RGBA[1], RGBA[2], bColor ? RGBA[3] : 0.0}))
			{
				OutError = OrlixAIFiniteNumbers::NonFiniteMessage(PropertyName);
				return false;
			}
			const FLinearColor Color(static_cast<float>(RGBA[0]), static_cast<float>(RGBA[1]), static_cast<float>(RGBA[2]), static_cast<float>(RGBA[3]));
			if (bColor)
			{
				*Property->ContainerPtrToValuePtr<FLinearColor>(Expression) = Color;
			}
			else
			{
				*Property->ContainerPtrToValuePtr<FVector>(Expression) = FVector(Color.R, Color.G, Color.B);
			}
			return true;
		}
		OutError = FString::Printf(TEXT("Unsupported struct property type '%s'"), *Property->Struct->GetName());
		return false;
	}

	/** Whether the property's number survives being stored: finite, and within the float range for a float property. */
	bool IsStorableNumber(const FProperty* Property, double Number)
	{
		// 1e39 is finite but above the float maximum of about 3.4e38, so a float property refuses
		// it while a double property takes it.
		return CastField<FFloatProperty>(Property) ? OrlixAIFiniteNumbers::FitsFloat(Number) : FMath::IsFinite(Number);
	}

	bool WriteValue(UMaterialExpression* Expression, FProperty* Property, const FString& PropertyName, const FJsonValue& Value, FString& OutError)
	{
		void* Address = Property->ContainerPtrToValuePtr<void>(Expression);
		// The three number types are checked together before any branch stores. For an integer
		// only finiteness matters here, because its branch saturates: 5e9 ends as 2147483647.
		const bool bNumber = CastField<FFloatProperty>(Property) || CastField<FDoubleProperty>(Property) || CastField<FIntProperty>(Property);
		if (bNumber && !IsStorableNumber(Property, Value.AsNumber()))
		{
			OutError = OrlixAIFiniteNumbers::NonFiniteMessage(PropertyName);
			return false;
		}
		if (const FFloatProperty* Float = CastField<FFloatProperty>(Property))
		{
			Float->SetFloatingPointPropertyValue(Address, static_cast<float>(Value.AsNumber()));
		}
		else if (const FDoubleProperty* Double = CastField<FDoubleProperty>(Property))
		{
			Double->SetFloatingPointPropertyValue(Address, Value.AsNumber());
		}
		else if (const FIntProperty* Int = CastField<FIntProperty>(Property))
		{
			// Out of the 32-bit range saturates rather than wrapping.
			Int->SetIntPropertyValue(Address, static_cast<int64>(OrlixAIUtils::SaturateToInt32(Value.AsNumber())));
		}
		else if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
		{
			// Set through the property, which applies a bit field's mask, so other flags packed
			// into the same byte keep their values.
			Bool->SetPropertyValue(Address, Value.AsBool());
		}
		else if (const FStrProperty* Str = CastField<FStrProperty>(Property))
		{
			Str->SetPropertyValue(Address, Value.AsString());
		}
		else if (const FNameProperty* Name = CastField<FNameProperty>(Property))
		{
			Name->SetPropertyValue(Address, FName(*Value.AsString()));
		}
		else if (const FObjectProperty* Object = CastField<FObjectProperty>(Property))
		{
			// Class properties arrive here too, since FClassProperty derives from FObjectProperty.
			return WriteObjectReference(Expression, Object, PropertyName, Value, OutError);
		}
		else if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
		{
			return WriteStruct(Expression, Struct, PropertyName, Value, OutError);
		}
		else
		{
			// Enum, byte and array properties, for example, match no branch and end here
			// unwritten.
			OutError = FString::Printf(TEXT("Unsupported property type for '%s'"), *PropertyName);
			return false;
		}
		return true;
	}
}

bool SetExpressionProperty(UMaterialExpression* Expression, const FString& PropertyName, const TSharedPtr<FJsonValue>& Value, FString& OutError)
{
	// Expression and Value are dereferenced without a test, so the caller must pass both non-null.
	FProperty* Property = MaterialExpressionPropertyWrite::FindExpressionProperty(Expression->GetClass(), PropertyName);
	if (!Property)
	{
		OutError = FString::Printf(TEXT("'%s' has no property '%s'"), *Expression->GetClass()->GetName(), *PropertyName);
		return false;
	}
	// Only what the details panel edits: the owner pointers (Material, Function) and other members would re-parent or corrupt the node.
	if (!Property->HasAnyPropertyFlags(CPF_Edit))
	{
		OutError = FString::Printf(TEXT("Property '%s' of '%s' is not editable"), *Property->GetName(), *Expression->GetClass()->GetName());
		return false;
	}
	if (!MaterialExpressionPropertyWrite::WriteValue(Expression, Property, PropertyName, *Value, OutError))
	{
		return false;
	}
	Expression->MarkPackageDirty();
	return true;
}
