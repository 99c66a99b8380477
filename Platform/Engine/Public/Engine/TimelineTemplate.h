#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

class UCurveFloat;
class UCurveLinearColor;
class UCurveVector;
class UTimelineTemplate;

/** Where a timeline ends: at its set length or at its last key. */
enum ETimelineLengthMode : int
{
	TL_TimelineLength,
	TL_LastKeyFrame,
};

DECLARE_INTRINSIC_ENUM(ETimelineLengthMode, ENGINE_API)

/** What every track of a timeline has: its name (its output pin) and whether its curve is an asset of its own. */
struct FTTTrackBase
{
	/** The kinds of track, as FTTTrackId::TrackType numbers them. */
	enum ETrackType
	{
		TT_Event,
		TT_FloatInterp,
		TT_VectorInterp,
		TT_LinearColorInterp,
	};

	// The header tool's statics of the structure, from which the track structs register the private TrackName.
	friend struct Z_Construct_UScriptStruct_FTTTrackBase_Statics;

private:
	FName TrackName;

public:
	/** The curve is an asset outside the Blueprint rather than the Blueprint's own curve. */
	bool bIsExternalCurve = false;

	virtual ~FTTTrackBase() = default;

	FName GetTrackName() const { return TrackName; }
	/** Renames the track; OwningTimeline is the template whose tracks it is among. */
	ENGINE_API virtual void SetTrackName(FName NewTrackName, UTimelineTemplate* OwningTimeline);
};

/** A track by its kind (an FTTTrackBase::ETrackType) and its index in the template's array of tracks of that kind. */
struct FTTTrackId
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FTTTrackId(int32 InType, int32 InIndex)
		: TrackType(InType)
		, TrackIndex(InIndex)
	{
	}

	FTTTrackId()
		: FTTTrackId(0, 0)
	{
	}

	int32 TrackType;
	int32 TrackIndex;
};

/** A track of events: each key of CurveKeys fires the track's exec output. */
struct FTTEventTrack : FTTTrackBase
{
	ENGINE_API static UScriptStruct* StaticStruct();

	TObjectPtr<UCurveFloat> CurveKeys;
	ENGINE_API bool operator==(const FTTEventTrack& Other) const;
};

/** A track of float values. */
struct FTTFloatTrack : FTTTrackBase
{
	ENGINE_API static UScriptStruct* StaticStruct();

	TObjectPtr<UCurveFloat> CurveFloat;
	ENGINE_API bool operator==(const FTTFloatTrack& Other) const;
};

/** A track of vectors. */
struct FTTVectorTrack : FTTTrackBase
{
	ENGINE_API static UScriptStruct* StaticStruct();

	TObjectPtr<UCurveVector> CurveVector;
	ENGINE_API bool operator==(const FTTVectorTrack& Other) const;
};

/** A track of linear colours. */
struct FTTLinearColorTrack : FTTTrackBase
{
	ENGINE_API static UScriptStruct* StaticStruct();

	TObjectPtr<UCurveLinearColor> CurveLinearColor;
	ENGINE_API bool operator==(const FTTLinearColorTrack& Other) const;
};

/**
 * The design of one timeline of a Blueprint (its tracks, length and play settings), kept in UBlueprint::Timelines
 * and named after the timeline variable with "_Template". Compiling gives the generated class a timeline
 * component variable of the timeline's name, a direction variable and one variable per value track.
 */
class UTimelineTemplate : public UObject
{
	DECLARE_CLASS_INTRINSIC(UTimelineTemplate, UObject, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UTimelineTemplate();

	float TimelineLength = 5.f;
	TEnumAsByte<ETimelineLengthMode> LengthMode = TL_TimelineLength;
	bool bAutoPlay = false;
	bool bLoop = false;
	bool bReplicated = false;
	bool bIgnoreTimeDilation = false;
	TArray<FTTEventTrack> EventTracks;
	TArray<FTTFloatTrack> FloatTracks;
	TArray<FTTVectorTrack> VectorTracks;
	TArray<FTTLinearColorTrack> LinearColorTracks;
	/** Identifies the template across a copy and paste: the copied node carries it to find the template again. */
	FGuid TimelineGuid;

	/** "Name_Template" -> "Name". */
	static FString TimelineTemplateNameToVariableName(FName Name);
	/** "Name" -> "Name_Template". */
	ENGINE_API static FString TimelineVariableNameToTemplateName(FName Name);

	/** The name of the timeline variable (and of the node that plays it). */
	ENGINE_API FName GetVariableName() const;
	/** The generated class's variable holding the play direction: "<Variable>__Direction_<Guid>". */
	ENGINE_API FName GetDirectionPropertyName() const;
	/** The generated class's variable a value track writes: "<Variable>_<Track>_<Guid>". */
	ENGINE_API FName GetTrackPropertyName(FName TrackName) const;
	/** The curve's name, or it with the next free number when InOuter already holds a curve of that name. */
	ENGINE_API static FString MakeUniqueCurveName(UObject* Obj, UObject* InOuter);

	/** The track shown at that place of the editor's list (and of the node's track pins); (-1, -1) when there is none. */
	ENGINE_API FTTTrackId GetDisplayTrackId(int32 DisplayTrackIndex);
	ENGINE_API int32 GetNumDisplayTracks() const;
	/** Takes the track off the list; the tracks of its kind listed after it in their array move down one index, as its removal from that array moves them. */
	ENGINE_API void RemoveDisplayTrack(int32 DisplayTrackIndex);
	/** Swaps the track with the one DirectionDelta places away. */
	ENGINE_API void MoveDisplayTrack(int32 DisplayTrackIndex, int32 DirectionDelta);
	/** Lists a new track last. */
	ENGINE_API void AddDisplayTrack(FTTTrackId NewTrackId);

	/** A template whose tracks have no order yet (never listed) lists them by kind: events, floats, vectors, then colours. */
	void Serialize(FArchive& Ar) override;

private:
	/** The order the editor lists the tracks in, which is the order of the node's track pins. */
	TArray<FTTTrackId> TrackDisplayOrder;
};
