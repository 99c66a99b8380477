/*
 * Registers the timeline template, its track structs and the length mode enum with the reflection
 * system, and implements the template's naming and display order. The names of the variable, the
 * direction property and the track properties are derived from the template's own object name, the
 * last two also from TimelineGuid, so they change when either changes. TrackDisplayOrder holds a
 * kind and an index into that kind's track array for each listed track. The display methods change
 * that list alone, so callers must keep the track arrays in step with it.
 */
#include "Engine/TimelineTemplate.h"
#include "Curves/CurveFloat.h"
#include "Curves/CurveLinearColor.h"
#include "Curves/CurveVector.h"

using UE::CoreUObject::AddNativeProperty;

// The entries are listed by hand, so a change to the C++ enum has to be repeated here.
IMPLEMENT_INTRINSIC_ENUM(ETimelineLengthMode, TEXT("/Script/Engine"), "ETimelineLengthMode", UEnum::ECppForm::Regular,
	{{TEXT("TL_TimelineLength"), 0}, {TEXT("TL_LastKeyFrame"), 1}})

// What the header tool's statics of FTTTrackBase hold: the track structs take its private name from here.
struct Z_Construct_UScriptStruct_FTTTrackBase_Statics
{
	// Access is checked where a member is named, not where a pointer to it is used, so the
	// registrations below can pass this one on.
	static constexpr FName FTTTrackBase::*TrackName = &FTTTrackBase::TrackName;
};

// The track structs derive from FTTTrackBase in C++; each lists the base members first, as its text form does.
IMPLEMENT_INTRINSIC_STRUCT(FTTTrackId, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("TrackType"), &FTTTrackId::TrackType);
	AddNativeProperty(Struct, TEXT("TrackIndex"), &FTTTrackId::TrackIndex);
})

IMPLEMENT_INTRINSIC_STRUCT(FTTEventTrack, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("TrackName"), Z_Construct_UScriptStruct_FTTTrackBase_Statics::TrackName);
	AddNativeProperty(Struct, TEXT("bIsExternalCurve"), &FTTEventTrack::bIsExternalCurve);
	AddNativeProperty(Struct, TEXT("CurveKeys"), &FTTEventTrack::CurveKeys);
})

IMPLEMENT_INTRINSIC_STRUCT(FTTFloatTrack, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("TrackName"), Z_Construct_UScriptStruct_FTTTrackBase_Statics::TrackName);
	AddNativeProperty(Struct, TEXT("bIsExternalCurve"), &FTTFloatTrack::bIsExternalCurve);
	AddNativeProperty(Struct, TEXT("CurveFloat"), &FTTFloatTrack::CurveFloat);
})

IMPLEMENT_INTRINSIC_STRUCT(FTTVectorTrack, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("TrackName"), Z_Construct_UScriptStruct_FTTTrackBase_Statics::TrackName);
	AddNativeProperty(Struct, TEXT("bIsExternalCurve"), &FTTVectorTrack::bIsExternalCurve);
	AddNativeProperty(Struct, TEXT("CurveVector"), &FTTVectorTrack::CurveVector);
})

IMPLEMENT_INTRINSIC_STRUCT(FTTLinearColorTrack, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("TrackName"), Z_Construct_UScriptStruct_FTTTrackBase_Statics::TrackName);
	AddNativeProperty(Struct, TEXT("bIsExternalCurve"), &FTTLinearColorTrack::bIsExternalCurve);
	AddNativeProperty(Struct, TEXT("CurveLinearColor"), &FTTLinearColorTrack::CurveLinearColor);
})

IMPLEMENT_CORE_INTRINSIC_CLASS(UTimelineTemplate, UObject, {
	AddNativeProperty(Class, TEXT("TimelineLength"), &UTimelineTemplate::TimelineLength);
	AddNativeProperty(Class, TEXT("LengthMode"), &UTimelineTemplate::LengthMode);
	AddNativeProperty(Class, TEXT("bAutoPlay"), &UTimelineTemplate::bAutoPlay);
	AddNativeProperty(Class, TEXT("bLoop"), &UTimelineTemplate::bLoop);
	AddNativeProperty(Class, TEXT("bReplicated"), &UTimelineTemplate::bReplicated);
	AddNativeProperty(Class, TEXT("bIgnoreTimeDilation"), &UTimelineTemplate::bIgnoreTimeDilation);
	AddNativeProperty(Class, TEXT("EventTracks"), &UTimelineTemplate::EventTracks);
	AddNativeProperty(Class, TEXT("FloatTracks"), &UTimelineTemplate::FloatTracks);
	AddNativeProperty(Class, TEXT("VectorTracks"), &UTimelineTemplate::VectorTracks);
	AddNativeProperty(Class, TEXT("LinearColorTracks"), &UTimelineTemplate::LinearColorTracks);
	AddNativeProperty(Class, TEXT("TimelineGuid"), &UTimelineTemplate::TimelineGuid);
	AddNativeProperty(Class, TEXT("TrackDisplayOrder"), &UTimelineTemplate::TrackDisplayOrder);
})

namespace
{
	// Both name conversions use this one suffix, which keeps them inverse to each other.
	const TCHAR* const TimelineTemplateSuffix = TEXT("_Template");

	// Appends one id for each index from 0 to NumTracks - 1; a kind without tracks adds nothing.
	void AppendDisplayTracks(TArray<FTTTrackId>& Order, FTTTrackBase::ETrackType Type, int32 NumTracks)
	{
		for (int32 Index = 0; Index < NumTracks; ++Index)
		{
			Order.Emplace(Type, Index);
		}
	}
}

void FTTTrackBase::SetTrackName(FName NewTrackName, UTimelineTemplate* OwningTimeline)
{
	TrackName = NewTrackName;
}

// FName equality ignores case, so tracks whose names differ only in case can still be equal.
bool FTTEventTrack::operator==(const FTTEventTrack& Other) const
{
	return GetTrackName() == Other.GetTrackName() && bIsExternalCurve == Other.bIsExternalCurve && CurveKeys == Other.CurveKeys;
}

bool FTTFloatTrack::operator==(const FTTFloatTrack& Other) const
{
	return GetTrackName() == Other.GetTrackName() && bIsExternalCurve == Other.bIsExternalCurve && CurveFloat == Other.CurveFloat;
}

bool FTTVectorTrack::operator==(const FTTVectorTrack& Other) const
{
	return GetTrackName() == Other.GetTrackName() && bIsExternalCurve == Other.bIsExternalCurve && CurveVector == Other.CurveVector;
}

bool FTTLinearColorTrack::operator==(const FTTLinearColorTrack& Other) const
{
	return GetTrackName() == Other.GetTrackName() && bIsExternalCurve == Other.bIsExternalCurve && CurveLinearColor == Other.CurveLinearColor;
}

UTimelineTemplate::UTimelineTemplate()
{
	// Class default objects need no identity; every template made afterwards gets its own.
	if (!HasAnyFlags(RF_ClassDefaultObject))
	{
		// The property names below contain this id, so loading a template must bring back its
		// saved value.
		TimelineGuid = FGuid::NewGuid();
	}
}

FString UTimelineTemplate::TimelineTemplateNameToVariableName(FName Name)
{
	FString Text = Name.ToString();
	// Only one suffix at the very end is cut, in this exact case: "Door_Template" gives "Door",
	// while "Door" comes back unchanged.
	Text.RemoveFromEnd(TimelineTemplateSuffix, ESearchCase::CaseSensitive);
	return Text;
}

FString UTimelineTemplate::TimelineVariableNameToTemplateName(FName Name)
{
	return Name.ToString() + TimelineTemplateSuffix;
}

FName UTimelineTemplate::GetVariableName() const
{
	return FName(*TimelineTemplateNameToVariableName(GetFName()));
}

FName UTimelineTemplate::GetDirectionPropertyName() const
{
	return FName(*FString::Printf(TEXT("%s__Direction_%s"), *GetVariableName().ToString(), *TimelineGuid.ToString()));
}

FName UTimelineTemplate::GetTrackPropertyName(FName TrackName) const
{
	// For variable "Door" and track "Angle" this gives "Door_Angle_" followed by the guid's text.
	return FName(*FString::Printf(TEXT("%s_%s_%s"), *GetVariableName().ToString(), *TrackName.ToString(), *TimelineGuid.ToString()));
}

FString UTimelineTemplate::MakeUniqueCurveName(UObject* Obj, UObject* InOuter)
{
	const FString OriginalName = Obj->GetName();
	FString Name = OriginalName;
	// Each try numbers the original name, not the previous try: with "Curve" and "Curve_1" taken,
	// the result is "Curve_2". The name is only returned, not reserved, so use it before another
	// object can take it.
	for (int32 Number = 1; StaticFindObjectFast(Obj->GetClass(), InOuter, FName(*Name)); ++Number)
	{
		Name = FString::Printf(TEXT("%s_%d"), *OriginalName, Number);
	}
	return Name;
}

FTTTrackId UTimelineTemplate::GetDisplayTrackId(int32 DisplayTrackIndex)
{
	// A list the editor shows may be older than a removal: an index past the end names no track.
	return TrackDisplayOrder.IsValidIndex(DisplayTrackIndex) ? TrackDisplayOrder[DisplayTrackIndex] : FTTTrackId(-1, -1);
}

int32 UTimelineTemplate::GetNumDisplayTracks() const
{
	return TrackDisplayOrder.Num();
}

void UTimelineTemplate::RemoveDisplayTrack(int32 DisplayTrackIndex)
{
	check(TrackDisplayOrder.IsValidIndex(DisplayTrackIndex));
	// This must be a copy: RemoveAt moves the later entries down, so a reference would then read a
	// different track.
	const FTTTrackId Removed = TrackDisplayOrder[DisplayTrackIndex];
	TrackDisplayOrder.RemoveAt(DisplayTrackIndex);
	// Later tracks of the same kind move down one place in their array, so their ids must follow.
	// Removing float track 1 turns float 2 into float 1, while float 0 and all event tracks keep
	// their index.
	for (FTTTrackId& TrackId : TrackDisplayOrder)
	{
		if (TrackId.TrackType == Removed.TrackType && TrackId.TrackIndex > Removed.TrackIndex)
		{
			--TrackId.TrackIndex;
		}
	}
}

void UTimelineTemplate::MoveDisplayTrack(int32 DisplayTrackIndex, int32 DirectionDelta)
{
	check(TrackDisplayOrder.IsValidIndex(DisplayTrackIndex));
	check(TrackDisplayOrder.IsValidIndex(DisplayTrackIndex + DirectionDelta));
	// The two entries trade places and those between them stay: moving entry 0 of A, B, C by 2
	// gives C, B, A. The ids themselves do not change, so no track array needs reordering.
	TrackDisplayOrder.Swap(DisplayTrackIndex, DisplayTrackIndex + DirectionDelta);
}

void UTimelineTemplate::AddDisplayTrack(FTTTrackId NewTrackId)
{
	TrackDisplayOrder.Add(NewTrackId);
}

void UTimelineTemplate::Serialize(FArchive& Ar)
{
	// This has to come first: on load it fills the track arrays whose sizes are read below.
	Super::Serialize(Ar);
	// Tracks added without an order (by code, or before templates kept one) are listed by kind.
	if (TrackDisplayOrder.IsEmpty())
	{
		// Two event tracks and one float track give event 0, event 1, float 0. An order that
		// already has entries is left as it is, even if it lacks some tracks.
		AppendDisplayTracks(TrackDisplayOrder, FTTTrackBase::TT_Event, EventTracks.Num());
		AppendDisplayTracks(TrackDisplayOrder, FTTTrackBase::TT_FloatInterp, FloatTracks.Num());
		AppendDisplayTracks(TrackDisplayOrder, FTTTrackBase::TT_VectorInterp, VectorTracks.Num());
		AppendDisplayTracks(TrackDisplayOrder, FTTTrackBase::TT_LinearColorInterp, LinearColorTracks.Num());
	}
}
