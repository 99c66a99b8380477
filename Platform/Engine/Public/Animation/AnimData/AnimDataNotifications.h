#pragma once

#include "CoreMinimal.h"
#include "Misc/FrameNumber.h"
#include "UObject/Class.h"

class IAnimationDataModel;

/** What changed in an animation's data model; each kind names the payload that comes with it. */
enum class EAnimDataModelNotifyType : uint8
{
	/** Payload: FBracketPayload */
	BracketOpened,
	/** Payload: FEmptyPayload */
	BracketClosed,
	/** Payload: FAnimationTrackAddedPayload */
	TrackAdded,
	TrackChanged,
	TrackRemoved,
	/** Payload: FSequenceLengthChangedPayload */
	SequenceLengthChanged,
	FrameRateChanged,
	CurveAdded,
	CurveChanged,
	CurveRemoved,
	CurveFlagsChanged,
	CurveRenamed,
	CurveScaled,
	CurveColorChanged,
	CurveCommentChanged,
	AttributeAdded,
	AttributeRemoved,
	AttributeChanged,
	/** The model holds its first data. Payload: FEmptyPayload */
	Populated,
	Reset,
	SkeletonChanged,
	Invalid
};

// The payloads' reflection is the engine catalogue's (editor scripts read payloads through it); StaticStruct finds it.

struct FEmptyPayload
{
	ENGINE_API static UScriptStruct* StaticStruct();
};

struct FAnimationTrackPayload : public FEmptyPayload
{
	ENGINE_API static UScriptStruct* StaticStruct();

	/** Name of the track (bone). */
	FName Name;
};

struct FAnimationTrackAddedPayload : public FAnimationTrackPayload
{
	ENGINE_API static UScriptStruct* StaticStruct();

	/** Deprecated by the engine; kept because the reflected payload has it. */
	int32 TrackIndex = INDEX_NONE;
};

struct FSequenceLengthChangedPayload : public FEmptyPayload
{
	ENGINE_API static UScriptStruct* StaticStruct();

	/** Number of frames before the change. */
	FFrameNumber PreviousNumberOfFrames;
	/** First frame inserted or removed. */
	FFrameNumber Frame0;
	/** End of the frames inserted or removed. */
	FFrameNumber Frame1;
};

/** A notification's payload: its data and the structure the data is. */
struct FAnimDataModelNotifPayload
{
	FAnimDataModelNotifPayload() : Data(nullptr), Struct(nullptr) {}
	FAnimDataModelNotifPayload(const int8* InData, UScriptStruct* InStruct) : Data(InData), Struct(InStruct) {}

	template <typename PayloadType>
	const PayloadType& GetPayload() const
	{
		const UScriptStruct* ScriptStruct = PayloadType::StaticStruct();
		ensure(ScriptStruct == Struct || Struct->IsChildOf(ScriptStruct));
		return *((const PayloadType*)Data);
	}

	const int8* GetData() const { return Data; };
	UScriptStruct* GetStruct() const { return Struct; };

protected:
	const int8* Data;
	UScriptStruct* Struct;
};

DECLARE_MULTICAST_DELEGATE_ThreeParams(FAnimDataModelModifiedEvent, const EAnimDataModelNotifyType& /* type */, IAnimationDataModel* /* Model */, const FAnimDataModelNotifPayload& /* payload */);
