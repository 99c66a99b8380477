#include "MaterialTools/OrlixAIMaterialExpressionProperty.h"

#include "Dom/JsonObject.h"
#include "Materials/MaterialExpression.h"
#include "OrlixAIUtils.h"
#include "UObject/UnrealType.h"

namespace MaterialExpressionPropertyWrite
{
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
	float ColorComponent(const FJsonObject& Object, const TCHAR* Key, float Missing)
	{
		double Number = 0.0;
		return Object.TryGetNumberField(Key, Number) ? static_cast<float>(Number) : Missing;
	}

	/** [r,g,b(,a)] with at least three elements, or {"r","g","b"(,"a")}; alpha defaults to 1. */
	bool ReadColor(const FJsonValue& Value, FLinearColor& OutColor)
	{
		const TArray<TSharedPtr<FJsonValue>>* Items = nullptr;
		if (Value.TryGetArray(Items) && Items->Num() >= 3)
		{
			OutColor.R = static_cast<float>((*Items)[0]->AsNumber());
			OutColor.G = static_cast<float>((*Items)[1]->AsNumber());
			OutColor.B = static_cast<float>((*Items)[2]->AsNumber());
			OutColor.A = Items->Num() >= 4 ? static_cast<float>((*Items)[3]->AsNumber()) : 1.0f;
			return true;
		}
		const TSharedPtr<FJsonObject>* Object = nullptr;
		if (Value.TryGetObject(Object))
		{
			OutColor.R = ColorComponent(**Object, TEXT("r"), 0.0f);
			OutColor.G = ColorComponent(**Object, TEXT("g"), 0.0f);
			OutColor.B = ColorComponent(**Object, TEXT("b"), 0.0f);
			OutColor.A = ColorComponent(**Object, TEXT("a"), 1.0f);
			return true;
		}
		return false;
	}

	bool WriteObjectReference(UMaterialExpression* Expression, const FObjectPropertyBase* Property, const FString& PropertyName, const FJsonValue& Value,
		FString& OutError)
	{
		const FString Path = Value.AsString();
		UObject* Loaded = nullptr;
		if (!Path.IsEmpty())
		{
			UClass* Wanted = CastField<FClassProperty>(Property) ? UClass::StaticClass() : Property->PropertyClass;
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

	bool WriteStruct(UMaterialExpression* Expression, const FStructProperty* Property, const FJsonValue& Value, FString& OutError)
	{
		FLinearColor Color;
		if (Property->Struct == TBaseStructure<FLinearColor>::Get())
		{
			if (!ReadColor(Value, Color))
			{
				OutError = TEXT("Expected [r,g,b,a] or {r,g,b,a} for color property");
				return false;
			}
			*Property->ContainerPtrToValuePtr<FLinearColor>(Expression) = Color;
			return true;
		}
		if (Property->Struct == TBaseStructure<FVector>::Get())
		{
			if (!ReadColor(Value, Color))
			{
				OutError = TEXT("Expected [x,y,z] for vector property");
				return false;
			}
			*Property->ContainerPtrToValuePtr<FVector>(Expression) = FVector(Color.R, Color.G, Color.B);
			return true;
		}
		OutError = FString::Printf(TEXT("Unsupported struct property type '%s'"), *Property->Struct->GetName());
		return false;
	}

	bool WriteValue(UMaterialExpression* Expression, FProperty* Property, const FString& PropertyName, const FJsonValue& Value, FString& OutError)
	{
		void* Address = Property->ContainerPtrToValuePtr<void>(Expression);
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
			Int->SetIntPropertyValue(Address, OrlixAIUtils::SaturateToInt32(Value.AsNumber()));
		}
		else if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
		{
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
			return WriteObjectReference(Expression, Object, PropertyName, Value, OutError);
		}
		else if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
		{
			return WriteStruct(Expression, Struct, Value, OutError);
		}
		else
		{
			OutError = FString::Printf(TEXT("Unsupported property type for '%s'"), *PropertyName);
			return false;
		}
		return true;
	}
}

bool SetExpressionProperty(UMaterialExpression* Expression, const FString& PropertyName, const TSharedPtr<FJsonValue>& Value, FString& OutError)
{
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
