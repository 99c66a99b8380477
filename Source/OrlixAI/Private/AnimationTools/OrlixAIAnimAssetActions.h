#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

class UAnimComposite;
class UAnimMontage;
class UAnimSequenceBase;
class UBlendSpace;
class USkeleton;
class UObject;

/**
 * The asset one manage_animation request works on, its kinds and what the batch has done to it so far. The kinds
 * overlap: a montage or composite is also sequence-based.
 */
struct FOrlixAIAnimAssetBatch
{
	UObject* Asset = nullptr;
	UAnimMontage* Montage = nullptr;
	UAnimComposite* Composite = nullptr;
	UBlendSpace* BlendSpace = nullptr;
	UAnimSequenceBase* SequenceBase = nullptr;
	USkeleton* Skeleton = nullptr;
	/** A successful edit: the asset is marked changed and saved after the batch. */
	bool bChanged = false;
	/** A successful notify edit: the notifies are sorted and their cache refreshed after the batch. */
	bool bNotifiesChanged = false;
	/**
	 * The skeleton's notify names, gathered at the batch's first new named notify and kept in step with the names it
	 * adds: a skeleton of thousands of notifies is not searched for every one.
	 */
	TSet<FName> SkeletonNotifyNames;
	bool bSkeletonNotifyNamesGathered = false;

	/** Classifies Object; false when it is none of the kinds the tool edits. */
	bool Classify(UObject* Object);
};

/**
 * The actions of manage_animation. Each checks everything before its first change, so a failed action leaves the
 * asset as it was, and writes "success" and its own fields (or the failure) into Result. They run inside the
 * handler's transaction on the game thread; the caller has checked the asset's kind.
 */
namespace OrlixAIAnimAssetActions
{
	bool AddSlotTrack(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
	bool AddSegment(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
	bool RemoveSegment(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
	bool AddSection(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
	bool SetSectionNext(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
	bool RemoveSection(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
	bool SetSyncGroup(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
	bool AddNotify(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
	bool RemoveNotify(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
	bool SetAxis(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
	bool AddSample(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
	bool EditSample(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
	bool RemoveSample(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);

	/**
	 * After a batch, as the montage editor does when a track changes: a montage's or composite's length follows its
	 * tracks, and sections and notifies past a new, shorter end move to that end.
	 */
	void FitLengthToTracks(FOrlixAIAnimAssetBatch& Batch);
}
