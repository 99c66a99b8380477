/*
 * Turns one JSON entry of a set-parameter request into one override on a material instance, and a
 * result object that reports the outcome. ApplyParameterEntry hands the entry to ApplyEntry, which
 * reads the fields, explains a wrong shape, maps the type word to a kind and passes the value to
 * WriteOverride. Failure travels back as text and an empty text means success, so a new failure
 * path must return a non-empty message. WriteOverride finishes its checks before it calls a
 * setter, which is why a refused entry leaves the instance as it was.
 */
#include "MaterialTools/OrlixAIMaterialInstanceParameters.h"

#include "Engine/Texture.h"
#include "MaterialEditingLibrary.h"
#include "Materials/MaterialInstanceConstant.h"
#include "OrlixAIFiniteNumbers.h"
#include "Server/OrlixAIRequestLimits.h"
#include "Templates/Casts.h"

namespace MaterialInstanceParameterHelpers
{
	const TCHAR* const EntryShapeHint = TEXT("each parameters[] entry must be a flat object {\"type\":\"scalar|vector|texture|switch\",\"name\":\"<param>\",\"value\":<v>}");

	/** The key of the first field holding an object with "name" or "value": a parameter wrapped in an extra object. */
	bool FindWrapperKey(const FJsonObject& Entry, FString& OutKey)
	{
		// With {"scalar": {"name": "Rough", "value": 0.5}} the field "scalar" holds an object that
		// has "name", so "scalar" is returned. The search stops at the first match.
		for (const TPair<FString, TSharedPtr<FJsonValue>>& Field : Entry.Values)
		{
			const TSharedPtr<FJsonObject>* Inner = nullptr;
			// The order of the tests matters: Inner is still null until TryGetObject has
			// succeeded.
			if (Field.Value.IsValid() && Field.Value->TryGetObject(Inner) && ((*Inner)->HasField(TEXT("name")) || (*Inner)->HasField(TEXT("value"))))
			{
				OutKey = Field.Key;
				return true;
			}
		}
		return false;
	}

	/** Why an entry without a name or a value cannot be applied. */
	FString DiagnoseShape(const TSharedPtr<FJsonValue>& Entry, const FJsonObject& Object, bool bNameMissing)
	{
		const FString Received = OrlixAIRequestLimits::QuoteJson(Entry);
		FString WrapperKey;
		// Wrappers are looked for first, because a wrapped entry also lacks a name at its own
		// level and would otherwise get the less helpful "'name' is required". An empty wrapper
		// key falls through, as quoting it would tell the reader nothing.
		if (FindWrapperKey(Object, WrapperKey) && !WrapperKey.IsEmpty())
		{
			return FString::Printf(TEXT("entry nests the parameter under '%s' — remove the wrapper; received %s; %s"), *OrlixAIRequestLimits::Quote(WrapperKey), *Received, EntryShapeHint);
		}
		// When both fields are missing, the name alone is reported.
		return bNameMissing ? FString::Printf(TEXT("'name' is required — received %s; %s"), *Received, EntryShapeHint)
							: FString::Printf(TEXT("'value' is required — received %s; %s"), *Received, EntryShapeHint);
	}

	enum class EInstanceParameterKind : uint8
	{
		Scalar,
		Vector,
		Texture,
		Switch
	};

	// The whole word is compared ignoring case, so "Vector" is taken but "vec" or an empty type is
	// not. OutKind is written only on a match.
	bool ParseParameterKind(const FString& Type, EInstanceParameterKind& OutKind)
	{
		static const TPair<const TCHAR*, EInstanceParameterKind> Kinds[] = {{TEXT("scalar"), EInstanceParameterKind::Scalar},
			{TEXT("vector"), EInstanceParameterKind::Vector}, {TEXT("texture"), EInstanceParameterKind::Texture}, {TEXT("switch"), EInstanceParameterKind::Switch}};
		for (const TPair<const TCHAR*, EInstanceParameterKind>& Kind : Kinds)
		{
			if (Type.Equals(Kind.Key, ESearchCase::IgnoreCase))
			{
				OutKind = Kind.Value;
				return true;
			}
		}
		return false;
	}

	/** Whether the instance, through its parents, has a parameter of this kind and name. */
	bool HasParameter(UMaterialInstanceConstant* Instance, EInstanceParameterKind Kind, FName Name)
	{
		// Names are gathered for the one kind asked about, so a vector parameter's name is not
		// found when the entry says "scalar". FName comparison ignores case.
		TArray<FName> Names;
		switch (Kind)
		{
		case EInstanceParameterKind::Scalar: UMaterialEditingLibrary::GetScalarParameterNames(Instance, Names); break;
		case EInstanceParameterKind::Vector: UMaterialEditingLibrary::GetVectorParameterNames(Instance, Names); break;
		case EInstanceParameterKind::Texture: UMaterialEditingLibrary::GetTextureParameterNames(Instance, Names); break;
		case EInstanceParameterKind::Switch: UMaterialEditingLibrary::GetStaticSwitchParameterNames(Instance, Names); break;
		}
		return Names.Contains(Name);
	}

	/** A vector value: three or four numbers, alpha 1 when absent; false for any other shape. */
	bool ReadColor(const FJsonValue& Value, double (&OutComponents)[4])
	{
		const TArray<TSharedPtr<FJsonValue>>* Elements = nullptr;
		// TryGetArray must come first, since Elements is null until it succeeds. The length test
		// then covers the first three reads of the loop below.
		if (!Value.TryGetArray(Elements) || Elements->Num() < 3)
		{
			return false;
		}
		for (int32 Index = 0; Index < 4; ++Index)
		{
			// [0.2, 0.4, 0.6] becomes 0.2, 0.4, 0.6, 1.0: index 3 is past the end, so alpha takes
			// the default.
			OutComponents[Index] = Index < Elements->Num() ? (*Elements)[Index]->AsNumber() : 1.0;
		}
		return true;
	}

	/**
	 * Checks the value of a recognised kind and writes the override; the failure text otherwise. An unknown name
	 * fails here, as the library's setters take any name and the override would change nothing.
	 */
	bool WriteOverride(UMaterialInstanceConstant* Instance, EInstanceParameterKind Kind, const FString& Type, const FString& Name, const FJsonValue& Value,
		FString& OutError)
	{
		// For the other kinds these defaults stay in place, and the colour built from them further
		// down is not used.
		double Components[4] = {0.0, 0.0, 0.0, 1.0};
		UTexture* Texture = nullptr;
		if (Kind == EInstanceParameterKind::Vector && !ReadColor(Value, Components))
		{
			OutError = TEXT("vector value must be [r,g,b] or [r,g,b,a]");
			return false;
		}
		// Texture and switch entries get 0.0 here, so the number check below has nothing to refuse
		// for them.
		const double Scalar = Kind == EInstanceParameterKind::Scalar ? Value.AsNumber() : 0.0;
		// The instance keeps its values in single precision.
		const bool bFits = Kind == EInstanceParameterKind::Vector ? OrlixAIFiniteNumbers::FitsFloat({Components[0], Components[1], Components[2], Components[3]})
																  : OrlixAIFiniteNumbers::FitsFloat(Scalar);
		// The check has to see the doubles before they are cast: 1e39 is a finite double but lies
		// beyond the largest float, about 3.4e38.
		if (!bFits)
		{
			OutError = OrlixAIFiniteNumbers::NonFiniteMessage(TEXT("value"));
			return false;
		}
		const FLinearColor Color(static_cast<float>(Components[0]), static_cast<float>(Components[1]), static_cast<float>(Components[2]), static_cast<float>(Components[3]));
		if (Kind == EInstanceParameterKind::Texture)
		{
			// An empty path skips the load and ends in the same error as a path that does not lead
			// to a texture.
			const FString TexturePath = Value.AsString();
			UObject* Loaded = TexturePath.IsEmpty() ? nullptr : StaticLoadObject(UTexture::StaticClass(), nullptr, *TexturePath, nullptr, LOAD_None, nullptr, true);
			Texture = Cast<UTexture>(Loaded);
			if (!Texture)
			{
				OutError = FString::Printf(TEXT("could not load texture '%s'"), *OrlixAIRequestLimits::Quote(TexturePath));
				return false;
			}
		}
		// This is the last check before a write. An entry with both a bad value and an unknown
		// name is therefore told about the value.
		const FName ParameterName(*Name);
		if (!HasParameter(Instance, Kind, ParameterName))
		{
			OutError = FString::Printf(TEXT("unknown %s parameter '%s'"), *OrlixAIRequestLimits::Quote(Type), *OrlixAIRequestLimits::Quote(Name));
			return false;
		}
		switch (Kind)
		{
		case EInstanceParameterKind::Scalar:
			UMaterialEditingLibrary::SetMaterialInstanceScalarParameterValue(Instance, ParameterName, static_cast<float>(Scalar), GlobalParameter);
			break;
		case EInstanceParameterKind::Vector: UMaterialEditingLibrary::SetMaterialInstanceVectorParameterValue(Instance, ParameterName, Color, GlobalParameter); break;
		case EInstanceParameterKind::Texture: UMaterialEditingLibrary::SetMaterialInstanceTextureParameterValue(Instance, ParameterName, Texture, GlobalParameter); break;
		case EInstanceParameterKind::Switch:
			UMaterialEditingLibrary::SetMaterialInstanceStaticSwitchParameterValue(Instance, ParameterName, Value.AsBool(), GlobalParameter, true);
			break;
		}
		return true;
	}

	/** The entry's failure text, or empty after its override was written. */
	FString ApplyEntry(UMaterialInstanceConstant* Instance, const TSharedPtr<FJsonValue>& Entry, const TSharedRef<FJsonObject>& Result)
	{
		// A null entry is tested before it is used; Object is filled only when the entry really is
		// a JSON object.
		const TSharedPtr<FJsonObject>* Object = nullptr;
		if (!Entry.IsValid() || !Entry->TryGetObject(Object))
		{
			return FString::Printf(TEXT("entry is not an object — received %s; %s"), *OrlixAIRequestLimits::QuoteJson(Entry), EntryShapeHint);
		}
		FString Type;
		FString Name;
		(*Object)->TryGetStringField(TEXT("type"), Type);
		(*Object)->TryGetStringField(TEXT("name"), Name);
		// Written before the checks that follow, so that a failed entry can still be matched to
		// its name in the reply. A missing name shows as an empty one.
		Result->SetStringField(TEXT("name"), OrlixAIRequestLimits::Quote(Name));
		const TSharedPtr<FJsonValue> Value = (*Object)->TryGetField(TEXT("value"));
		// The shape is judged before the type, so an entry without a value gets the shape message
		// even if its type is unknown too.
		if (Name.IsEmpty() || !Value.IsValid())
		{
			return DiagnoseShape(Entry, **Object, Name.IsEmpty());
		}
		// Has no value until ParseParameterKind returns true, so it must not be read on the
		// failure path.
		EInstanceParameterKind Kind;
		if (!ParseParameterKind(Type, Kind))
		{
			return FString::Printf(TEXT("unknown parameter type '%s' (expected scalar, vector, texture, switch)"), *OrlixAIRequestLimits::Quote(Type));
		}
		FString Error;
		return WriteOverride(Instance, Kind, Type, Name, *Value, Error) ? FString() : Error;
	}

	TSharedRef<FJsonObject> ApplyParameterEntry(UMaterialInstanceConstant* Instance, const TSharedPtr<FJsonValue>& Entry, int32 Index)
	{
		const TSharedRef<FJsonObject> Result = MakeShared<FJsonObject>();
		Result->SetNumberField(TEXT("index"), Index);
		const FString Error = ApplyEntry(Instance, Entry, Result);
		// Success is derived from the error text alone; the caller counts its failures from this
		// field.
		Result->SetBoolField(TEXT("success"), Error.IsEmpty());
		if (!Error.IsEmpty())
		{
			Result->SetStringField(TEXT("error"), Error);
		}
		return Result;
	}
}
