#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

class UCurveFloat;
class UCurveLinearColor;
class UCurveVector;

/** Where a timeline ends: at its set length or at its last key. */
enum ETimelineLengthMode : int
{
	TL_TimelineLength,
	TL_LastKeyFrame,
};

DECLARE_INTRINSIC_ENUM(ETimelineLengthMode, ENGINE_API)

/** What every track of a timeline has: its name (its output pin) and whether its curve is an asset of its own. */
struct ENGINE_API FTTTrackBase
{
	FName TrackName;
	/** The curve is an asset outside the Blueprint rather than the Blueprint's own curve. */
	bool bIsExternalCurve = false;

	FName GetTrackName() const { return TrackName; }
	void SetTrackName(FName NewTrackName) { TrackName = NewTrackName; }
};

/** A track of events: each key of CurveKeys fires the track's exec output. */
struct ENGINE_API FTTEventTrack : FTTTrackBase
{
	static UScriptStruct* StaticStruct();

	TObjectPtr<UCurveFloat> CurveKeys;
	bool operator==(const FTTEventTrack& Other) const;
};

/** A track of float values. */
struct ENGINE_API FTTFloatTrack : FTTTrackBase
{
	static UScriptStruct* StaticStruct();

	TObjectPtr<UCurveFloat> CurveFloat;
	bool operator==(const FTTFloatTrack& Other) const;
};

/** A track of vectors. */
struct ENGINE_API FTTVectorTrack : FTTTrackBase
{
	static UScriptStruct* StaticStruct();

	TObjectPtr<UCurveVector> CurveVector;
	bool operator==(const FTTVectorTrack& Other) const;
};

/** A track of linear colours. */
struct ENGINE_API FTTLinearColorTrack : FTTTrackBase
{
	static UScriptStruct* StaticStruct();

	TObjectPtr<UCurveLinearColor> CurveLinearColor;
	bool operator==(const FTTLinearColorTrack& Other) const;
};

/**
 * The design of one timeline of a Blueprint (its tracks, length and play settings), kept in UBlueprint::Timelines
 * and named after the timeline variable with "_Template". Compiling gives the generated class a timeline
 * component variable of the timeline's name, a direction variable and one variable per value track.
 */
class ENGINE_API UTimelineTemplate : public UObject
{
	DECLARE_CLASS_INTRINSIC(UTimelineTemplate, UObject, CLASS_Native, TEXT("/Script/Engine"))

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
	static FString TimelineVariableNameToTemplateName(FName Name);

	/** The name of the timeline variable (and of the node that plays it). */
	FName GetVariableName() const;
	/** The generated class's variable holding the play direction: "<Variable>__Direction_<Guid>". */
	FName GetDirectionPropertyName() const;
	/** The generated class's variable a value track writes: "<Variable>_<Track>_<Guid>". */
	FName GetTrackPropertyName(FName TrackName) const;
	/** The curve's name, or it with the next free number when InOuter already holds a curve of that name. */
	static FString MakeUniqueCurveName(UObject* Obj, UObject* InOuter);
};
