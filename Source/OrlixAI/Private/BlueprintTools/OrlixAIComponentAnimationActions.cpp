// manage_components' animation operations: read and set what a skeletal-mesh component template plays.

#include "BlueprintTools/OrlixAIComponentActions.h"

#include "Animation/AnimBlueprint.h"
#include "Animation/AnimationAsset.h"
#include "Animation/Skeleton.h"
#include "BlueprintTools/OrlixAIBlueprintBatch.h"
#include "BlueprintTools/OrlixAIComponentLookup.h"
#include "BlueprintTools/OrlixAITemplateEdit.h"
#include "BlueprintTools/OrlixAISkinnedMeshAnimation.h"
#include "Components/SkeletalMeshComponent.h"
#include "Components/SkinnedMeshComponent.h"
#include "Engine/SkinnedAsset.h"

namespace OrlixAIComponentAnimation
{
	using OrlixAIBlueprintBatch::Fail;
	using OrlixAIBlueprintBatch::ReadString;
	using OrlixAIBlueprintBatch::Succeed;

	// GetAnimation and both lookups in SetAnimation use this one text, so a failed lookup reads
	// the same to the caller whether it happened while checking or while writing.
	static FString ComponentNotFoundMessage(const FString& Name)
	{
		return FString::Printf(TEXT("Component not found: %s (searched this Blueprint's components, parent Blueprint components, and native C++ components)"), *Name);
	}

	/** "None" in any case, or nothing: the setting is to be cleared. */
	static bool IsClearingText(const FString& Text)
	{
		return Text.IsEmpty() || Text.Equals(TEXT("None"), ESearchCase::IgnoreCase);
	}

	/** A string field that takes part whenever it is present as a string, even an empty one. */
	static bool ReadPresentString(const FJsonObject& Operation, const TCHAR* Field, FString& OutText)
	{
		return Operation.TryGetStringField(Field, OutText);
	}

	/** The checked changes of one set_animation: what to write once every check has passed. */
	struct FAnimationChange
	{
		// The bHas flags separate a field that was left out from one that clears its setting,
		// since a null pointer alone could mean either. With anim_class "None", bHasAnimClass is
		// true and AnimClass stays null, and SetAnimation then writes that null.
		bool bHasAnimClass = false;
		UClass* AnimClass = nullptr;
		bool bHasAnimToPlay = false;
		UAnimationAsset* AnimToPlay = nullptr;
		bool bHasMode = false;
		// SetAnimation uses this only when bHasMode is set; the initial value just keeps it
		// defined.
		EAnimationMode::Type Mode = EAnimationMode::AnimationBlueprint;
	};

	// Builds the success reply of both operations. The animation object is read back from
	// Template, so after a write it reports what the template now holds rather than what the
	// request asked for.
	static void ReplyWithAnimation(FJsonObject& Result, const FString& Name, const FString& Source, UActorComponent* Template)
	{
		Succeed(Result);
		Result.SetStringField(TEXT("component"), Name);
		Result.SetStringField(TEXT("template_source"), Source);
		TSharedPtr<FJsonObject> Animation = MakeShared<FJsonObject>();
		EmitSkinnedMeshAnimInfo(Template, Animation);
		Result.SetObjectField(TEXT("animation"), Animation);
	}
}

bool OrlixAIComponentActions::GetAnimation(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
{
	using namespace OrlixAIComponentAnimation;
	const FString Name = ReadString(Operation, TEXT("name"));
	if (Name.IsEmpty())
	{
		return Fail(Result, TEXT("MISSING_FIELD"), TEXT("'name' field is required for get_animation"));
	}
	FString Source;
	// The last argument asks for a lookup that creates nothing: an inherited component without an
	// override answers with the ancestor's own template.
	UActorComponent* Template = ResolveComponentTemplate(Blueprint, Name, Source, false);
	if (!Template)
	{
		return Fail(Result, TEXT("COMPONENT_NOT_FOUND"), ComponentNotFoundMessage(Name));
	}
	// Reading accepts the wider USkinnedMeshComponent family, while SetAnimation needs a
	// USkeletalMeshComponent because it writes AnimClass and AnimationData, which belong to that
	// class.
	if (!Cast<USkinnedMeshComponent>(Template))
	{
		return Fail(Result, TEXT("NOT_SKELETAL_MESH"),
			FString::Printf(TEXT("Component '%s' is a %s, not a SkeletalMeshComponent — it has no animation configuration"), *Name, *Template->GetClass()->GetName()));
	}
	ReplyWithAnimation(Result, Name, Source, Template);
	return false;
}

bool OrlixAIComponentActions::SetAnimation(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
{
	using namespace OrlixAIComponentAnimation;
	const FString Name = ReadString(Operation, TEXT("name"));
	if (Name.IsEmpty())
	{
		return Fail(Result, TEXT("MISSING_FIELD"), TEXT("'name' field is required for set_animation"));
	}
	FString AnimClassText;
	FString ModeText;
	FString AnimToPlayText;
	FAnimationChange Change;
	// Presence is recorded before any value is judged. An empty anim_class or anim_to_play
	// therefore counts as a request to clear, while an empty animation_mode still has to pass
	// ParseAnimationMode.
	Change.bHasAnimClass = ReadPresentString(Operation, TEXT("anim_class"), AnimClassText);
	Change.bHasMode = ReadPresentString(Operation, TEXT("animation_mode"), ModeText);
	Change.bHasAnimToPlay = ReadPresentString(Operation, TEXT("anim_to_play"), AnimToPlayText);

	FString Source;
	UActorComponent* Found = ResolveComponentTemplate(Blueprint, Name, Source, false);
	// This may be the ancestor Blueprint's own template, so it is held as const and serves the
	// checks only. The object to write is resolved separately further down.
	const USkeletalMeshComponent* Template = Cast<USkeletalMeshComponent>(Found);
	if (!Template)
	{
		// Found tells the two failures apart: when it is not null the name exists, and it was the
		// cast that turned its class down.
		return Found ? Fail(Result, TEXT("NOT_SKELETAL_MESH"),
						   FString::Printf(TEXT("Component '%s' is a %s, not a SkeletalMeshComponent — it has no animation configuration to set"), *Name,
							   *Found->GetClass()->GetName()))
					 : Fail(Result, TEXT("COMPONENT_NOT_FOUND"), ComponentNotFoundMessage(Name));
	}
	if (!Change.bHasAnimClass && !Change.bHasMode && !Change.bHasAnimToPlay)
	{
		return Fail(Result, TEXT("MISSING_FIELD"), TEXT("set_animation needs at least one of: anim_class, animation_mode, anim_to_play"));
	}

	const USkinnedAsset* Mesh = Template->GetSkinnedAsset();
	// Null when there is no mesh or the mesh has no skeleton. Both compatibility checks below are
	// then skipped, but only a missing mesh adds a warning to the reply.
	const USkeleton* MeshSkeleton = Mesh ? Mesh->GetSkeleton() : nullptr;
	// A clearing text skips the resolving and leaves Change.AnimClass null, which is the value to
	// be written.
	if (Change.bHasAnimClass && !IsClearingText(AnimClassText))
	{
		UAnimBlueprint* AnimBlueprint = nullptr;
		Change.AnimClass = ResolveAnimInstanceClass(AnimClassText, AnimBlueprint);
		if (!Change.AnimClass)
		{
			return Fail(Result, TEXT("ANIM_CLASS_NOT_FOUND"),
				FString::Printf(TEXT("Could not resolve anim_class '%s' to an Animation Blueprint (pass an ABP asset path like /Game/.../ABP_Hero)"), *AnimClassText));
		}
		const USkeleton* TargetSkeleton = AnimBlueprint ? AnimBlueprint->TargetSkeleton.Get() : nullptr;
		// Compatibility is judged only when both skeletons are known, so a class that came without
		// an Animation Blueprint or a target skeleton passes this step.
		if (MeshSkeleton && TargetSkeleton && !MeshSkeleton->IsCompatibleForEditor(TargetSkeleton))
		{
			return Fail(Result, TEXT("SKELETON_MISMATCH"),
				FString::Printf(TEXT("Skeleton mismatch: Animation Blueprint '%s' targets skeleton '%s' but component '%s' uses skeleton '%s'. Pick an Animation Blueprint built for the compatible skeleton."),
					*AnimClassText, *TargetSkeleton->GetName(), *Name, *MeshSkeleton->GetName()));
		}
	}
	if (Change.bHasAnimToPlay && !IsClearingText(AnimToPlayText))
	{
		// The class argument limits the load to animation assets, so a path to an asset of another
		// kind fails in the same way as a path to nothing.
		Change.AnimToPlay = Cast<UAnimationAsset>(StaticLoadObject(UAnimationAsset::StaticClass(), nullptr, *AnimToPlayText));
		if (!Change.AnimToPlay)
		{
			return Fail(Result, TEXT("ANIM_ASSET_NOT_FOUND"), FString::Printf(TEXT("Could not load anim_to_play asset '%s'"), *AnimToPlayText));
		}
		const USkeleton* AssetSkeleton = Change.AnimToPlay->GetSkeleton();
		if (MeshSkeleton && AssetSkeleton && !MeshSkeleton->IsCompatibleForEditor(AssetSkeleton))
		{
			return Fail(Result, TEXT("SKELETON_MISMATCH"),
				FString::Printf(TEXT("Skeleton mismatch: asset '%s' uses skeleton '%s' but component '%s' uses skeleton '%s'. Pick an animation built for the compatible skeleton."),
					*AnimToPlayText, *AssetSkeleton->GetName(), *Name, *MeshSkeleton->GetName()));
		}
	}
	// The last check on the request's own values. Nothing has been written up to here, so one bad
	// field refuses the whole operation and leaves the good ones unapplied too.
	if (Change.bHasMode && !ParseAnimationMode(ModeText, Change.Mode))
	{
		return Fail(Result, TEXT("INVALID_VALUE"),
			FString::Printf(TEXT("Unknown animation_mode '%s' (expected AnimationBlueprint, AnimationSingleNode, or AnimationCustomMode)"), *ModeText));
	}

	TArray<FString> Warnings;
	if (!Mesh)
	{
		Warnings.Add(FString::Printf(TEXT("Component '%s' has no SkeletalMesh set, so skeleton compatibility could not be verified. The animation assignment was applied anyway; set the mesh to confirm it matches."), *Name));
	}
	// Resolved again instead of reusing Template: for an inherited component this is the override
	// that belongs to this Blueprint, created now if there was none.
	USkeletalMeshComponent* Written = Cast<USkeletalMeshComponent>(ResolveWrittenComponentTemplate(Blueprint, Name));
	if (!Written)
	{
		return Fail(Result, TEXT("COMPONENT_NOT_FOUND"), ComponentNotFoundMessage(Name));
	}
	// Edit is set up before the first write and Propagate runs after the last, so any new write
	// belongs between the two. Modify also has to come first, because it records the old state for
	// undo.
	const FOrlixAITemplateEdit Edit(Written);
	Written->Modify();
	if (Change.bHasAnimClass)
	{
		Written->AnimClass = Change.AnimClass;
	}
	if (Change.bHasAnimToPlay)
	{
		Written->AnimationData.AnimToPlay = Change.AnimToPlay;
	}
	// A mode given by the caller wins. Without one, a non-null class selects AnimationBlueprint,
	// and otherwise a non-null asset selects AnimationSingleNode, so the class wins when both are
	// given. Clearing a field without giving a mode leaves the mode as it was.
	if (Change.bHasMode)
	{
		SetAnimationModeOnTemplate(Written, Change.Mode);
	}
	else if (Change.AnimClass)
	{
		SetAnimationModeOnTemplate(Written, EAnimationMode::AnimationBlueprint);
	}
	else if (Change.AnimToPlay)
	{
		SetAnimationModeOnTemplate(Written, EAnimationMode::AnimationSingleNode);
	}
	Edit.Propagate();

	// Source still comes from the checking lookup; the write lookup drops its own label.
	ReplyWithAnimation(Result, Name, Source, Written);
	if (!Warnings.IsEmpty())
	{
		TArray<TSharedPtr<FJsonValue>> WarningValues;
		for (const FString& Warning : Warnings)
		{
			WarningValues.Add(MakeShared<FJsonValueString>(Warning));
		}
		Result.SetArrayField(TEXT("warnings"), WarningValues);
	}
	return false;
}
