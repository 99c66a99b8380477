#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/ObjectPtr.h"
#include "Animation/AnimData/IAnimationDataModel.h"
#include "UObject/Object.h"

/** A bone's keys: positions, rotations (as Euler angles here) and scales, one per key. */
struct ENGINE_API FBoneAnimationTrack
{
	static UScriptStruct* StaticStruct();

	FName Name;
	TArray<FVector> PosKeys;
	TArray<FVector> RotKeys;
	TArray<FVector> ScaleKeys;

	bool operator==(const FBoneAnimationTrack&) const = default;
};

/** A named float curve: key times and values. */
struct ENGINE_API FFloatCurve
{
	static UScriptStruct* StaticStruct();

	FName CurveName;
	TArray<float> KeyTimes;
	TArray<float> KeyValues;

	bool operator==(const FFloatCurve&) const = default;
};

/** The data model a sequence owns: frame count at a frame rate, bone tracks and float curves. */
class UAnimDataModel : public UObject, public IAnimationDataModel
{
	DECLARE_CLASS_INTRINSIC(UAnimDataModel, UObject, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UAnimDataModel() = default;

	int32 FrameRate = 30;
	int32 NumberOfFrames = 0;
	TArray<FBoneAnimationTrack> BoneAnimationTracks;
	TArray<FFloatCurve> FloatCurves;

	ENGINE_API double GetPlayLength() const override { return FrameRate > 0 ? double(NumberOfFrames) / double(FrameRate) : 0.0; }
	ENGINE_API int32 GetNumberOfFrames() const override { return NumberOfFrames; }
	/** A sequence of N frames has N + 1 keys (both ends are keyed). */
	ENGINE_API int32 GetNumberOfKeys() const override { return NumberOfFrames + 1; }
	ENGINE_API int32 GetNumBoneTracks() const override { return BoneAnimationTracks.Num(); }
	ENGINE_API int32 GetNumberOfFloatCurves() const override { return FloatCurves.Num(); }
};
