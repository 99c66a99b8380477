/*
 * Translates the animation setup of skinned-mesh components to and from text. Reading goes through
 * EmitSkinnedMeshAnimInfo, which writes paths and a mode name to JSON; for writing, a class text
 * is resolved to an anim instance class, a mode name is parsed, and the mode is stored on a
 * template. The two directions fit together: the mode names and non-empty anim_class paths that
 * are emitted are forms the resolving side takes. No state is kept between calls, but resolving a
 * class may load assets.
 */
#include "BlueprintTools/OrlixAISkinnedMeshAnimation.h"

#include "Animation/AnimBlueprint.h"
#include "Animation/AnimBlueprintGeneratedClass.h"
#include "Animation/AnimInstance.h"
#include "Animation/AnimationAsset.h"
#include "Animation/Skeleton.h"
#include "Components/SkinnedMeshComponent.h"
#include "Engine/SkinnedAsset.h"
#include "UObject/UnrealType.h"

namespace OrlixAISkinnedMeshAnimationNames
{
	// The spellings are those AnimationModeName returns, so a mode that was read can be sent back;
	// a change in one belongs in the other.
	static const TPair<const TCHAR*, EAnimationMode::Type> Modes[] = {
		{TEXT("AnimationBlueprint"), EAnimationMode::AnimationBlueprint},
		{TEXT("AnimationSingleNode"), EAnimationMode::AnimationSingleNode},
		{TEXT("AnimationCustomMode"), EAnimationMode::AnimationCustomMode},
	};

	/** Probing loads: a miss moves on to the next form of the text. */
	constexpr uint32 ProbeLoadFlags = LOAD_NoWarn | LOAD_Quiet;

	static UAnimBlueprint* LoadAnimBlueprint(const FString& Path)
	{
		return Cast<UAnimBlueprint>(StaticLoadObject(UAnimBlueprint::StaticClass(), nullptr, *Path, nullptr, ProbeLoadFlags));
	}

	static const TCHAR* AnimationModeName(EAnimationMode::Type Mode)
	{
		switch (Mode)
		{
		case EAnimationMode::AnimationSingleNode:
			return TEXT("AnimationSingleNode");
		case EAnimationMode::AnimationCustomMode:
			return TEXT("AnimationCustomMode");
		// Covers AnimationBlueprint itself and any value without a case of its own.
		default:
			return TEXT("AnimationBlueprint");
		}
	}
}

FString AnimBlueprintPathFromGeneratedClass(const UClass* Class)
{
	// A native class fails this cast and so gives an empty path, which tells the caller to fall
	// back to the class path.
	const UAnimBlueprintGeneratedClass* Generated = Cast<UAnimBlueprintGeneratedClass>(Class);
	const UAnimBlueprint* AnimBlueprint = Generated ? Cast<UAnimBlueprint>(Generated->ClassGeneratedBy) : nullptr;
	return AnimBlueprint ? AnimBlueprint->GetPathName() : FString();
}

void EmitSkinnedMeshAnimInfo(UActorComponent* Component, const TSharedPtr<FJsonObject>& Animation)
{
	const USkinnedMeshComponent* Skinned = Cast<USkinnedMeshComponent>(Component);
	if (!Skinned || !Animation.IsValid())
	{
		return;
	}
	const USkinnedAsset* Mesh = Skinned->GetSkinnedAsset();
	Animation->SetStringField(TEXT("skeletal_mesh"), Mesh ? Mesh->GetPathName() : FString());
	// Left out when there is no skeleton, unlike skeletal_mesh, which is written as an empty text
	// without a mesh.
	if (const USkeleton* Skeleton = Mesh ? Mesh->GetSkeleton() : nullptr)
	{
		Animation->SetStringField(TEXT("skeleton"), Skeleton->GetPathName());
	}
	const USkeletalMeshComponent* Skeletal = Cast<USkeletalMeshComponent>(Component);
	if (!Skeletal)
	{
		return;
	}
	Animation->SetStringField(TEXT("animation_mode"), OrlixAISkinnedMeshAnimationNames::AnimationModeName(Skeletal->GetAnimationMode()));
	UClass* AnimClass = Skeletal->AnimClass.Get();
	// A class that is no anim instance is treated as none: anim_class becomes empty and
	// anim_class_raw is left out.
	if (AnimClass && !AnimClass->IsChildOf(UAnimInstance::StaticClass()))
	{
		AnimClass = nullptr;
	}
	if (AnimClass)
	{
		Animation->SetStringField(TEXT("anim_class_raw"), AnimClass->GetName());
		const FString AnimBlueprintPath = AnimBlueprintPathFromGeneratedClass(AnimClass);
		Animation->SetStringField(TEXT("anim_class"), AnimBlueprintPath.IsEmpty() ? AnimClass->GetPathName() : AnimBlueprintPath);
	}
	else
	{
		Animation->SetStringField(TEXT("anim_class"), FString());
	}
	// Written whatever the mode is, so its presence does not mean that the component plays a
	// single node.
	if (const UAnimationAsset* ToPlay = Skeletal->AnimationData.AnimToPlay)
	{
		Animation->SetStringField(TEXT("anim_to_play"), ToPlay->GetPathName());
	}
}

UClass* ResolveAnimInstanceClass(const FString& AnimClassText, UAnimBlueprint*& OutAnimBlueprint)
{
	using namespace OrlixAISkinnedMeshAnimationNames;
	// Cleared before anything else, so a text that resolves to nothing never leaves the caller an
	// old pointer.
	OutAnimBlueprint = nullptr;
	if (AnimClassText.IsEmpty())
	{
		return nullptr;
	}
	if (UAnimBlueprint* AnimBlueprint = LoadAnimBlueprint(AnimClassText))
	{
		OutAnimBlueprint = AnimBlueprint;
		return AnimBlueprint->GeneratedClass;
	}
	// Adds the object name to a bare package path: "/Game/Anims/ABP_Hero" is split at its last
	// slash and tried as "/Game/Anims/ABP_Hero.ABP_Hero". Without a slash the whole text serves as
	// the name. A text with a dot already names its object and skips this.
	if (!AnimClassText.Contains(TEXT(".")))
	{
		FString AssetName = AnimClassText;
		AnimClassText.Split(TEXT("/"), nullptr, &AssetName, ESearchCase::CaseSensitive, ESearchDir::FromEnd);
		if (UAnimBlueprint* AnimBlueprint = LoadAnimBlueprint(AnimClassText + TEXT(".") + AssetName))
		{
			OutAnimBlueprint = AnimBlueprint;
			return AnimBlueprint->GeneratedClass;
		}
	}
	// The last form is a class path, such as "/Game/Anims/ABP_Hero.ABP_Hero_C" or
	// "/Script/Engine.AnimInstance". Other classes load too, hence the test for UAnimInstance.
	UClass* Class = Cast<UClass>(StaticLoadObject(UClass::StaticClass(), nullptr, *AnimClassText, nullptr, ProbeLoadFlags));
	if (!Class || !Class->IsChildOf(UAnimInstance::StaticClass()))
	{
		return nullptr;
	}
	OutAnimBlueprint = Cast<UAnimBlueprint>(Class->ClassGeneratedBy);
	return Class;
}

bool ParseAnimationMode(const FString& Text, EAnimationMode::Type& OutMode)
{
	for (const TPair<const TCHAR*, EAnimationMode::Type>& Entry : OrlixAISkinnedMeshAnimationNames::Modes)
	{
		if (Text.Equals(Entry.Key, ESearchCase::IgnoreCase))
		{
			OutMode = Entry.Value;
			return true;
		}
	}
	return false;
}

void SetAnimationModeOnTemplate(USkeletalMeshComponent* Template, EAnimationMode::Type Mode)
{
	// Looked up by name through reflection; if the property is missing or is not an enum stored in
	// a byte, nothing is written and nothing is reported.
	const FByteProperty* ModeProperty = Template ? CastField<FByteProperty>(Template->GetClass()->FindPropertyByName(TEXT("AnimationMode"))) : nullptr;
	if (ModeProperty && ModeProperty->Enum)
	{
		ModeProperty->SetIntPropertyValue(ModeProperty->ContainerPtrToValuePtr<void>(Template), static_cast<int64>(Mode));
	}
}
