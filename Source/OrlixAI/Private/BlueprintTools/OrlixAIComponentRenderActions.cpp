// manage_components' collision, material-slot and post-process blendable operations on component templates.

#include "BlueprintTools/OrlixAIComponentActions.h"

#include "BlueprintTools/OrlixAIBlueprintBatch.h"
#include "BlueprintTools/OrlixAIComponentLookup.h"
#include "BlueprintTools/OrlixAITemplateEdit.h"
#include "Components/ActorComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/EngineTypes.h"
#include "Engine/Scene.h"
#include "Materials/Material.h"
#include "Materials/MaterialInterface.h"
#include "Misc/Optional.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAIFiniteNumbers.h"
#include "OrlixAIUtils.h"
#include "Templates/Casts.h"
#include "UObject/UnrealType.h"

namespace OrlixAIComponentRender
{
	using OrlixAIBlueprintBatch::Fail;
	using OrlixAIBlueprintBatch::ReadString;
	using OrlixAIBlueprintBatch::Succeed;

	/** The highest material slot set_material writes: a larger index would grow the override list without bound. */
	constexpr int32 MaxMaterialSlotIndex = 1023;

	/** Text minus a leading Prefix, letter case ignored for both. */
	static FString WithoutPrefix(const FString& Text, const TCHAR* Prefix)
	{
		// Chops as many characters as Prefix has: "ECR_Block" without "ECR_" leaves "Block", and a
		// text that lacks the prefix comes back whole.
		return Text.StartsWith(Prefix, ESearchCase::IgnoreCase) ? Text.RightChop(FCString::Strlen(Prefix)) : Text;
	}

	// Accepts the enumerator with or without its scope, so "QueryOnly" and
	// "ecollisionenabled::queryonly" give the same value. OutValue is written only on a match and
	// must not be read after a false return.
	static bool ParseCollisionEnabled(const FString& Text, ECollisionEnabled::Type& OutValue)
	{
		static const TPair<const TCHAR*, ECollisionEnabled::Type> Names[] = {
			{TEXT("NoCollision"), ECollisionEnabled::NoCollision},
			{TEXT("QueryOnly"), ECollisionEnabled::QueryOnly},
			{TEXT("PhysicsOnly"), ECollisionEnabled::PhysicsOnly},
			{TEXT("QueryAndPhysics"), ECollisionEnabled::QueryAndPhysics},
		};
		const FString Name = WithoutPrefix(Text, TEXT("ECollisionEnabled::"));
		for (const TPair<const TCHAR*, ECollisionEnabled::Type>& Entry : Names)
		{
			if (Name.Equals(Entry.Key, ESearchCase::IgnoreCase))
			{
				OutValue = Entry.Value;
				return true;
			}
		}
		return false;
	}

	/** Only the eight engine object channels; trace and custom channels are not offered. */
	static bool ParseCollisionChannel(const FString& Text, ECollisionChannel& OutValue)
	{
		static const TPair<const TCHAR*, ECollisionChannel> Names[] = {
			{TEXT("worldstatic"), ECC_WorldStatic},
			{TEXT("worlddynamic"), ECC_WorldDynamic},
			{TEXT("pawn"), ECC_Pawn},
			{TEXT("visibility"), ECC_Visibility},
			{TEXT("camera"), ECC_Camera},
			{TEXT("physicsbody"), ECC_PhysicsBody},
			{TEXT("vehicle"), ECC_Vehicle},
			{TEXT("destructible"), ECC_Destructible},
		};
		// "ECC_Pawn" is lowered to "ecc_pawn" and then cut to "pawn", which is the form the table
		// holds. As in the other parsers, OutValue stays untouched when no entry matches.
		const FString Name = WithoutPrefix(Text.ToLower(), TEXT("ecc_"));
		for (const TPair<const TCHAR*, ECollisionChannel>& Entry : Names)
		{
			if (Name == Entry.Key)
			{
				OutValue = Entry.Value;
				return true;
			}
		}
		return false;
	}

	// Takes "Block" and "ECR_Block" alike, in any case. An empty text matches no entry, and
	// ReadCollisionResponses relies on that to refuse a value that is not a string.
	static bool ParseCollisionResponse(const FString& Text, ECollisionResponse& OutValue)
	{
		static const TPair<const TCHAR*, ECollisionResponse> Names[] = {
			{TEXT("Ignore"), ECR_Ignore},
			{TEXT("Overlap"), ECR_Overlap},
			{TEXT("Block"), ECR_Block},
		};
		const FString Name = WithoutPrefix(Text, TEXT("ECR_"));
		for (const TPair<const TCHAR*, ECollisionResponse>& Entry : Names)
		{
			if (Name.Equals(Entry.Key, ESearchCase::IgnoreCase))
			{
				OutValue = Entry.Value;
				return true;
			}
		}
		return false;
	}

	/** A key of a JSON object as the caller wrote it. */
	static const FString& OrlixJsonKey(const FString& Key)
	{
		return Key;
	}

	/** The engine's enumerator name of Value, or its number when the engine has no enum object for the type. */
	template <typename TEnum>
	static FString EnumToString(TEnum Value)
	{
		const UEnum* Enum = StaticEnum<TEnum>();
		return Enum ? Enum->GetNameStringByValue(static_cast<int64>(Value)) : FString::FromInt(static_cast<int32>(Value));
	}

	// Loads a material or material instance, first by the path as written and then, for a path
	// without an object name, by the full package.asset form. Null covers an empty path as well as
	// a failed load, so callers that need to tell them apart test the path themselves.
	static UMaterialInterface* ResolveMaterialAsset(const FString& Path)
	{
		if (Path.IsEmpty())
		{
			return nullptr;
		}
		if (UMaterialInterface* Material = Cast<UMaterialInterface>(StaticLoadObject(UMaterialInterface::StaticClass(), nullptr, *Path)))
		{
			return Material;
		}
		// A dot means that the path already names the object inside its package, so there is no
		// second form to try.
		if (Path.Contains(TEXT(".")))
		{
			return nullptr;
		}
		// Starts as the whole path because Split leaves it alone when there is no slash. For
		// "/Game/Materials/M_Foo" it becomes "M_Foo", and the second load asks for
		// "/Game/Materials/M_Foo.M_Foo".
		FString AssetName = Path;
		Path.Split(TEXT("/"), nullptr, &AssetName, ESearchCase::CaseSensitive, ESearchDir::FromEnd);
		// Reached by a path that ends in a slash, which has no asset name to repeat.
		if (AssetName.IsEmpty())
		{
			return nullptr;
		}
		return Cast<UMaterialInterface>(StaticLoadObject(UMaterialInterface::StaticClass(), nullptr, *(Path + TEXT(".") + AssetName)));
	}

	/** The first FPostProcessSettings property of the component's class (base classes included) and its name. */
	static FPostProcessSettings* FindPostProcessSettings(UActorComponent* Component, FString& OutPropertyName)
	{
		// Null is accepted so that SetPostProcessMaterial can pass on a failed lookup and choose
		// its error afterwards.
		if (!Component)
		{
			return nullptr;
		}
		// The iterator visits a class before its bases, so a property of the most derived class is
		// found first. The returned pointer lies inside Component itself and therefore holds for
		// this one template only.
		for (TFieldIterator<FStructProperty> It(Component->GetClass()); It; ++It)
		{
			if (It->Struct == FPostProcessSettings::StaticStruct())
			{
				OutPropertyName = It->GetName();
				return It->ContainerPtrToValuePtr<FPostProcessSettings>(Component);
			}
		}
		return nullptr;
	}

	/** The settings one set_collision writes, read and checked before any template is touched. */
	struct FCollisionChange
	{
		FString Profile;
		// Unset means that the setting is left alone. NoCollision is a real value that a caller
		// may ask for, so it could not also stand for "not given".
		TOptional<ECollisionEnabled::Type> Enabled;
		TOptional<ECollisionChannel> ObjectType;
		// Kept in the order read, without merging. If a request names both "Pawn" and "ECC_Pawn",
		// both entries stay and the later one wins when they are applied.
		TArray<TPair<ECollisionChannel, ECollisionResponse>> Responses;
		/** What will be written, as the reply lists it, and what was refused. */
		TArray<FString> Applied;
		// One fragment for each refused value, each ending in "; ", so that they can simply be
		// appended. Empty means that nothing was refused.
		FString Warning;
	};

	/** Reads the responses map member by member; accepted ones are added to the change, rejected ones to its warning. */
	static void ReadCollisionResponses(const FJsonObject& Responses, FCollisionChange& Change)
	{
		for (const TPair<FString, TSharedPtr<FJsonValue>>& Member : Responses.Values)
		{
			const FString& ChannelText = OrlixJsonKey(Member.Key);
			FString ResponseText;
			// A value that gives no string becomes an empty text, which ParseCollisionResponse
			// refuses, so the member ends up in the warning instead of stopping the operation.
			if (!Member.Value.IsValid() || !Member.Value->TryGetString(ResponseText))
			{
				ResponseText.Reset();
			}
			ECollisionChannel Channel;
			ECollisionResponse Response;
			// Both halves must parse, and a bad member does not affect the others. With Pawn=Block
			// and Foo=Block, the first is added to Responses and Applied, while the second adds
			// "bad response Foo=Block; " to the warning.
			if (ParseCollisionChannel(ChannelText, Channel) && ParseCollisionResponse(ResponseText, Response))
			{
				Change.Responses.Add(TPair<ECollisionChannel, ECollisionResponse>{Channel, Response});
				Change.Applied.Add(ChannelText + TEXT("=") + ResponseText);
			}
			else
			{
				Change.Warning += FString::Printf(TEXT("bad response %s=%s; "), *ChannelText, *ResponseText);
			}
		}
	}

	/** The operation's profile, collision_enabled, object_type and responses; a value that reads as none is left out with a warning. */
	static FCollisionChange ReadCollisionChange(const FJsonObject& Operation)
	{
		FCollisionChange Change;
		Change.Profile = ReadString(Operation, TEXT("profile"));
		if (!Change.Profile.IsEmpty())
		{
			// SetCollision takes an empty Applied to mean that there is nothing to write, so each
			// accepted setting must add its entry here as well as its value.
			Change.Applied.Add(TEXT("profile=") + Change.Profile);
		}
		const FString EnabledText = ReadString(Operation, TEXT("collision_enabled"));
		ECollisionEnabled::Type Enabled;
		// The local has no value until the parse succeeds, so it is read only inside this branch.
		// A text that was given but not recognised goes to the warning below, while an absent one
		// passes in silence.
		if (!EnabledText.IsEmpty() && ParseCollisionEnabled(EnabledText, Enabled))
		{
			Change.Enabled = Enabled;
			Change.Applied.Add(TEXT("collision_enabled"));
		}
		else if (!EnabledText.IsEmpty())
		{
			Change.Warning += FString::Printf(TEXT("bad collision_enabled '%s'; "), *EnabledText);
		}
		const FString ObjectTypeText = ReadString(Operation, TEXT("object_type"));
		ECollisionChannel ObjectType;
		if (!ObjectTypeText.IsEmpty() && ParseCollisionChannel(ObjectTypeText, ObjectType))
		{
			Change.ObjectType = ObjectType;
			Change.Applied.Add(TEXT("object_type"));
		}
		else if (!ObjectTypeText.IsEmpty())
		{
			Change.Warning += FString::Printf(TEXT("bad object_type '%s'; "), *ObjectTypeText);
		}
		const TSharedPtr<FJsonObject>* Responses = nullptr;
		// The pointer is followed only after a successful read. An empty responses object adds
		// neither an entry nor a warning, so on its own it counts as nothing given.
		if (Operation.TryGetObjectField(TEXT("responses"), Responses))
		{
			ReadCollisionResponses(**Responses, Change);
		}
		return Change;
	}

	/** Writes the change in this order, so that what is given beside a profile wins over what the profile set. */
	static void ApplyCollisionChange(UPrimitiveComponent& Primitive, const FCollisionChange& Change)
	{
		// Comes before the first setter so that undo has the template's earlier state.
		Primitive.Modify();
		if (!Change.Profile.IsEmpty())
		{
			// A profile sets the enabled state, the object type and the channel responses
			// together. Given BlockAll along with Pawn=Ignore, the template ends up blocking
			// everything but pawns; applied last, the profile would wipe out that exception.
			Primitive.SetCollisionProfileName(FName(*Change.Profile), true);
		}
		if (Change.Enabled.IsSet())
		{
			Primitive.SetCollisionEnabled(Change.Enabled.GetValue());
		}
		if (Change.ObjectType.IsSet())
		{
			Primitive.SetCollisionObjectType(Change.ObjectType.GetValue());
		}
		for (const TPair<ECollisionChannel, ECollisionResponse>& Response : Change.Responses)
		{
			Primitive.SetCollisionResponseToChannel(Response.Key, Response.Value);
		}
	}
}

// Checks the component and reads the whole change before it resolves the template to write. A
// request that is partly good is applied, with the refused parts listed under 'warning'; it fails
// as a whole only when no setting was accepted.
bool OrlixAIComponentActions::SetCollision(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
{
	using namespace OrlixAIComponentRender;
	const FString Name = ReadString(Operation, TEXT("name"));
	if (Name.IsEmpty())
	{
		return Fail(Result, TEXT("MISSING_FIELD"), TEXT("'name' is required for set_collision"));
	}
	FString Source;
	const UActorComponent* Template = ResolveComponentTemplate(Blueprint, Name, Source, false);
	if (!Template)
	{
		return Fail(Result, TEXT("COMPONENT_NOT_FOUND"), FString::Printf(TEXT("Component not found: %s"), *Name));
	}
	if (!Template->IsA<UPrimitiveComponent>())
	{
		return Fail(Result, TEXT("NOT_PRIMITIVE"), FString::Printf(TEXT("Collision only applies to primitive components (mesh/shape), not '%s'"), *Name));
	}
	const FCollisionChange Change = ReadCollisionChange(Operation);
	// When nothing was accepted, a non-empty warning says which values were refused and becomes
	// the error. An empty one means that no usable field was given, so the general message is used
	// instead.
	if (Change.Applied.IsEmpty())
	{
		return Fail(Result, TEXT("INVALID_VALUE"), Change.Warning.IsEmpty() ? FString(TEXT("set_collision needs at least one of: profile, collision_enabled, object_type, responses")) : Change.Warning);
	}
	// For an inherited component this may create the override, so it waits until there is known to
	// be something to write.
	UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(ResolveWrittenComponentTemplate(Blueprint, Name));
	if (!Primitive)
	{
		return Fail(Result, TEXT("COMPONENT_NOT_FOUND"), FString::Printf(TEXT("Component not found: %s"), *Name));
	}
	// All of the setters in ApplyCollisionChange run between the construction of Edit and
	// Propagate, and that order has to be kept.
	const FOrlixAITemplateEdit Edit(Primitive);
	ApplyCollisionChange(*Primitive, Change);
	Edit.Propagate();
	Succeed(Result);
	Result.SetStringField(TEXT("component"), Name);
	// Profile and responses are listed with their values, the other two by field name only, for
	// example "profile=BlockAll, collision_enabled, Pawn=Ignore".
	Result.SetStringField(TEXT("applied"), FString::Join(Change.Applied, TEXT(", ")));
	if (!Change.Warning.IsEmpty())
	{
		Result.SetStringField(TEXT("warning"), Change.Warning);
	}
	return false;
}

// Gathers all of its inputs first and tests them afterwards, so the order of the tests decides
// which error a request with several mistakes gets: missing fields, unknown component, wrong
// component class, material, then index.
bool OrlixAIComponentActions::SetMaterial(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
{
	using namespace OrlixAIComponentRender;
	const FString Name = ReadString(Operation, TEXT("name"));
	const FString MaterialPath = ReadString(Operation, TEXT("material"));
	int32 Index = 0;
	FString IndexRefusal;
	// The refusal is kept instead of being returned at once, so that a missing name or an unknown
	// component is reported ahead of a bad index.
	const bool bIndexRead = OrlixAIFiniteNumbers::ReadInt32Field(Operation, TEXT("index"), Index, IndexRefusal);

	FString Source;
	// An empty name skips the lookup. The null this leaves is never reported as an unknown
	// component, because the missing-field test comes before that one.
	const UActorComponent* Template = Name.IsEmpty() ? nullptr : ResolveComponentTemplate(Blueprint, Name, Source, false);
	UMaterialInterface* Material = ResolveMaterialAsset(MaterialPath);
	if (Name.IsEmpty() || MaterialPath.IsEmpty())
	{
		return Fail(Result, TEXT("MISSING_FIELD"), TEXT("'name' and 'material' are required for set_material"));
	}
	if (!Template)
	{
		return Fail(Result, TEXT("COMPONENT_NOT_FOUND"), FString::Printf(TEXT("Component not found: %s"), *Name));
	}
	if (!Template->IsA<UPrimitiveComponent>())
	{
		return Fail(Result, TEXT("NOT_PRIMITIVE"), FString::Printf(TEXT("Materials only apply to primitive components, not '%s'"), *Name));
	}
	if (!Material)
	{
		return Fail(Result, TEXT("INVALID_VALUE"), FString::Printf(TEXT("Could not load material '%s'"), *MaterialPath),
			{TEXT("Use a full asset path, e.g. /Game/Materials/M_Foo or /Engine/EngineMaterials/DefaultMaterial")});
	}
	if (!bIndexRead)
	{
		return Fail(Result, OrlixAIErrorCodes::InvalidValue, IndexRefusal);
	}
	// Slots 0 and 1023 pass, while -1 and 1024 are refused. This must stay ahead of SetMaterial,
	// which extends the override list as far as the index it is given.
	if (Index < 0 || Index > MaxMaterialSlotIndex)
	{
		return Fail(Result, OrlixAIErrorCodes::InvalidValue, FString::Printf(TEXT("Material slot %d is out of range (0 to %d)"), Index, MaxMaterialSlotIndex));
	}

	UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(ResolveWrittenComponentTemplate(Blueprint, Name));
	if (!Primitive)
	{
		return Fail(Result, TEXT("COMPONENT_NOT_FOUND"), FString::Printf(TEXT("Component not found: %s"), *Name));
	}
	// Edit has to exist before the slot changes and Propagate has to follow the change; Modify
	// records the old slots for undo.
	const FOrlixAITemplateEdit Edit(Primitive);
	Primitive->Modify();
	// SetMaterial is virtual, so the component's class decides how the slot is stored. This is the
	// route to which SetComponentProperty sends callers who try to write OverrideMaterials as
	// text.
	Primitive->SetMaterial(Index, Material);
	Edit.Propagate();
	Succeed(Result);
	Result.SetStringField(TEXT("component"), Name);
	Result.SetNumberField(TEXT("index"), Index);
	// Reports the loaded object's path, which can be longer than the one requested:
	// "/Game/Materials/M_Foo" comes back as "/Game/Materials/M_Foo.M_Foo".
	Result.SetStringField(TEXT("material"), Material->GetPathName());
	return false;
}

// Adds a material to the blendables of the component's post-process settings, or takes it out when
// 'remove' is set. The settings are located twice: once in the checked template, to learn whether
// the class has any, and again in the template that is written.
bool OrlixAIComponentActions::SetPostProcessMaterial(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
{
	using namespace OrlixAIComponentRender;
	const FString Name = ReadString(Operation, TEXT("name"));
	const FString MaterialPath = ReadString(Operation, TEXT("material"));
	double Weight = 1.0;
	// An absent weight, or one that is no number, means full weight. The value is set again here
	// so that it does not depend on what a failed read leaves behind.
	if (!Operation.TryGetNumberField(TEXT("weight"), Weight))
	{
		Weight = 1.0;
	}
	const bool bRemove = OrlixAIBlueprintBatch::ReadBool(Operation, TEXT("remove"));

	FString Source;
	UActorComponent* Template = Name.IsEmpty() ? nullptr : ResolveComponentTemplate(Blueprint, Name, Source, false);
	FString SettingsProperty;
	// Until the write lookup this pointer only shows that the class has such settings. It may lie
	// inside the ancestor's template and must not be written through.
	FPostProcessSettings* Settings = FindPostProcessSettings(Template, SettingsProperty);
	UMaterialInterface* Material = ResolveMaterialAsset(MaterialPath);
	if (Name.IsEmpty() || MaterialPath.IsEmpty())
	{
		return Fail(Result, TEXT("MISSING_FIELD"), TEXT("'name' and 'material' are required for set_post_process_material"));
	}
	if (!Template)
	{
		return Fail(Result, TEXT("COMPONENT_NOT_FOUND"), FString::Printf(TEXT("Component not found: %s"), *Name));
	}
	if (!Settings)
	{
		return Fail(Result, TEXT("NO_POST_PROCESS_SETTINGS"),
			FString::Printf(TEXT("Component '%s' (%s) has no PostProcessSettings — use a PostProcessComponent, CameraComponent, or SceneCaptureComponent2D"), *Name,
				*Template->GetClass()->GetName()));
	}
	if (!Material)
	{
		return Fail(Result, TEXT("INVALID_VALUE"), FString::Printf(TEXT("Could not load material '%s'"), *MaterialPath));
	}
	// Removal skips the domain check, and the weight check further down, so a material whose
	// domain was changed after it was added can still be taken out.
	if (!bRemove)
	{
		// A blendable outside the post-process domain is accepted by the engine and then does nothing.
		const UMaterial* BaseMaterial = Material->GetBaseMaterial();
		// The domain belongs to the base UMaterial, so a material instance is judged by the
		// material at the root of its parent chain. When no base material is found, the check is
		// passed over.
		if (BaseMaterial && BaseMaterial->MaterialDomain != MD_PostProcess)
		{
			return Fail(Result, TEXT("NOT_POST_PROCESS_DOMAIN"),
				FString::Printf(TEXT("'%s' has domain %s — a blendable must use the PostProcess material domain or it silently does nothing"), *MaterialPath,
					*EnumToString<EMaterialDomain>(BaseMaterial->MaterialDomain.GetValue())),
				{TEXT("Set the domain first: manage_material with domain='PostProcess'")});
		}
	}

	// The weight arrives as a double but is stored as a float, so a number such as 1e300 has to be
	// refused before the narrowing cast below. When removing, the weight is not used.
	if (!bRemove && !OrlixAIFiniteNumbers::FitsFloat(Weight))
	{
		return Fail(Result, TEXT("INVALID_VALUE"), OrlixAIFiniteNumbers::NonFiniteMessage(TEXT("weight")));
	}
	UActorComponent* Written = ResolveWrittenComponentTemplate(Blueprint, Name);
	// Searched again so that Settings points into Written, which for an inherited component can be
	// a different object from the one checked. A null Written also gives null here, so the single
	// test below covers both cases.
	Settings = FindPostProcessSettings(Written, SettingsProperty);
	if (!Settings)
	{
		return Fail(Result, TEXT("COMPONENT_NOT_FOUND"), FString::Printf(TEXT("Component not found: %s"), *Name));
	}
	// The blendable list is changed only between the construction of Edit and Propagate, after
	// Modify has recorded the old list.
	const FOrlixAITemplateEdit Edit(Written);
	Written->Modify();
	if (bRemove)
	{
		Settings->RemoveBlendable(Material);
	}
	else
	{
		// AddBlendable updates the weight of a material that is already in the list, so repeating
		// the operation with another weight leaves one entry and not two.
		Settings->AddBlendable(Material, static_cast<float>(Weight));
	}
	Edit.Propagate();
	Succeed(Result);
	Result.SetStringField(TEXT("component"), Name);
	Result.SetStringField(TEXT("material"), Material->GetPathName());
	Result.SetStringField(TEXT("settings_property"), SettingsProperty);
	Result.SetStringField(TEXT("template_source"), Source);
	if (bRemove)
	{
		Result.SetBoolField(TEXT("removed"), true);
	}
	else
	{
		Result.SetNumberField(TEXT("weight"), Weight);
	}
	// Counted in the written template after the change, and over the whole array, so entries for
	// other materials are included.
	Result.SetNumberField(TEXT("blendable_count"), Settings->WeightedBlendables.Array.Num());
	return false;
}
