/*
 * Registers the collision enums and structs for reflection and implements the per-channel
 * responses and a body's collision settings. One table ties each stored channel to its container
 * member, and reflection, lookup, bulk assignment and comparison all run through it. A body
 * carries a profile name beside its settings: choosing a profile loads settings through
 * UCollisionProfile, while the setters for single settings put the custom name back. That keeps a
 * body from claiming a profile it may no longer match.
 */
#include "Engine/CollisionProfile.h"
#include "Engine/EngineTypes.h"
#include "PhysicsEngine/BodyInstance.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// The numbers in these lists are written out rather than taken from the enumerators, so a change
// to a C++ enum has to be repeated here.
IMPLEMENT_INTRINSIC_ENUM(ECollisionEnabled::Type, TEXT("/Script/Engine"), "ECollisionEnabled", UEnum::ECppForm::Namespaced,
	{{TEXT("NoCollision"), 0, TEXT("DisplayName=No Collision")}, {TEXT("QueryOnly"), 1, TEXT("DisplayName=Query Only (No Physics Collision)")},
		{TEXT("PhysicsOnly"), 2, TEXT("DisplayName=Physics Only (No Query Collision)")},
		{TEXT("QueryAndPhysics"), 3, TEXT("DisplayName=Collision Enabled (Query and Physics)")},
		{TEXT("ProbeOnly"), 4, TEXT("DisplayName=Probe Only (Contact Data, No Query or Physics Collision)")},
		{TEXT("QueryAndProbe"), 5, TEXT("DisplayName=Query and Probe (Query Collision and Contact Data, No Physics Collision)")}})
IMPLEMENT_INTRINSIC_ENUM(ECollisionChannel, TEXT("/Script/Engine"), "ECollisionChannel", UEnum::ECppForm::Regular,
	{{TEXT("ECC_WorldStatic"), 0, TEXT("DisplayName=WorldStatic")}, {TEXT("ECC_WorldDynamic"), 1, TEXT("DisplayName=WorldDynamic")},
		{TEXT("ECC_Pawn"), 2, TEXT("DisplayName=Pawn")}, {TEXT("ECC_Visibility"), 3, TEXT("DisplayName=Visibility")},
		{TEXT("ECC_Camera"), 4, TEXT("DisplayName=Camera")}, {TEXT("ECC_PhysicsBody"), 5, TEXT("DisplayName=PhysicsBody")},
		{TEXT("ECC_Vehicle"), 6, TEXT("DisplayName=Vehicle")}, {TEXT("ECC_Destructible"), 7, TEXT("DisplayName=Destructible")},
		{TEXT("ECC_EngineTraceChannel1"), 8, TEXT("Hidden")}, {TEXT("ECC_EngineTraceChannel2"), 9, TEXT("Hidden")},
		{TEXT("ECC_EngineTraceChannel3"), 10, TEXT("Hidden")}, {TEXT("ECC_EngineTraceChannel4"), 11, TEXT("Hidden")},
		{TEXT("ECC_EngineTraceChannel5"), 12, TEXT("Hidden")}, {TEXT("ECC_EngineTraceChannel6"), 13, TEXT("Hidden")},
		{TEXT("ECC_GameTraceChannel1"), 14, TEXT("Hidden")}, {TEXT("ECC_GameTraceChannel2"), 15, TEXT("Hidden")},
		{TEXT("ECC_GameTraceChannel3"), 16, TEXT("Hidden")}, {TEXT("ECC_GameTraceChannel4"), 17, TEXT("Hidden")},
		{TEXT("ECC_GameTraceChannel5"), 18, TEXT("Hidden")}, {TEXT("ECC_GameTraceChannel6"), 19, TEXT("Hidden")},
		{TEXT("ECC_GameTraceChannel7"), 20, TEXT("Hidden")}, {TEXT("ECC_GameTraceChannel8"), 21, TEXT("Hidden")},
		{TEXT("ECC_GameTraceChannel9"), 22, TEXT("Hidden")}, {TEXT("ECC_GameTraceChannel10"), 23, TEXT("Hidden")},
		{TEXT("ECC_GameTraceChannel11"), 24, TEXT("Hidden")}, {TEXT("ECC_GameTraceChannel12"), 25, TEXT("Hidden")},
		{TEXT("ECC_GameTraceChannel13"), 26, TEXT("Hidden")}, {TEXT("ECC_GameTraceChannel14"), 27, TEXT("Hidden")},
		{TEXT("ECC_GameTraceChannel15"), 28, TEXT("Hidden")}, {TEXT("ECC_GameTraceChannel16"), 29, TEXT("Hidden")},
		{TEXT("ECC_GameTraceChannel17"), 30, TEXT("Hidden")}, {TEXT("ECC_GameTraceChannel18"), 31, TEXT("Hidden")},
		{TEXT("ECC_OverlapAll_Deprecated"), 32, TEXT("Hidden")}, {TEXT("ECC_MAX"), 33}})
IMPLEMENT_INTRINSIC_ENUM(ECollisionResponse, TEXT("/Script/Engine"), "ECollisionResponse", UEnum::ECppForm::Regular,
	{{TEXT("ECR_Ignore"), 0, TEXT("DisplayName=Ignore")}, {TEXT("ECR_Overlap"), 1, TEXT("DisplayName=Overlap")},
		{TEXT("ECR_Block"), 2, TEXT("DisplayName=Block")}, {TEXT("ECR_MAX"), 3}})

namespace
{
	using FChannelMember = TEnumAsByte<ECollisionResponse> FCollisionResponseContainer::*;

	/** The container's members in channel order, with their reflected names. */
	struct FCollisionChannelMember
	{
		// Registered as the property name, so it carries no ECC_ prefix, unlike the enumerator for
		// the same channel.
		const TCHAR* Name;
		FChannelMember Member;
	};

	// The index is the channel's numeric value, so entries must stay in enum order: ECC_Pawn is 2
	// and finds Pawn, ECC_GameTraceChannel1 is 14 and comes after the eight named and six engine
	// channels. A swapped pair would still compile but would redirect responses. NumChannels fixes
	// the size: too many entries fail to compile, while too few would leave null names and member
	// pointers at the end.
	const FCollisionChannelMember GCollisionChannelMembers[FCollisionResponseContainer::NumChannels] = {
		{TEXT("WorldStatic"), &FCollisionResponseContainer::WorldStatic},
		{TEXT("WorldDynamic"), &FCollisionResponseContainer::WorldDynamic},
		{TEXT("Pawn"), &FCollisionResponseContainer::Pawn},
		{TEXT("Visibility"), &FCollisionResponseContainer::Visibility},
		{TEXT("Camera"), &FCollisionResponseContainer::Camera},
		{TEXT("PhysicsBody"), &FCollisionResponseContainer::PhysicsBody},
		{TEXT("Vehicle"), &FCollisionResponseContainer::Vehicle},
		{TEXT("Destructible"), &FCollisionResponseContainer::Destructible},
		{TEXT("EngineTraceChannel1"), &FCollisionResponseContainer::EngineTraceChannel1},
		{TEXT("EngineTraceChannel2"), &FCollisionResponseContainer::EngineTraceChannel2},
		{TEXT("EngineTraceChannel3"), &FCollisionResponseContainer::EngineTraceChannel3},
		{TEXT("EngineTraceChannel4"), &FCollisionResponseContainer::EngineTraceChannel4},
		{TEXT("EngineTraceChannel5"), &FCollisionResponseContainer::EngineTraceChannel5},
		{TEXT("EngineTraceChannel6"), &FCollisionResponseContainer::EngineTraceChannel6},
		{TEXT("GameTraceChannel1"), &FCollisionResponseContainer::GameTraceChannel1},
		{TEXT("GameTraceChannel2"), &FCollisionResponseContainer::GameTraceChannel2},
		{TEXT("GameTraceChannel3"), &FCollisionResponseContainer::GameTraceChannel3},
		{TEXT("GameTraceChannel4"), &FCollisionResponseContainer::GameTraceChannel4},
		{TEXT("GameTraceChannel5"), &FCollisionResponseContainer::GameTraceChannel5},
		{TEXT("GameTraceChannel6"), &FCollisionResponseContainer::GameTraceChannel6},
		{TEXT("GameTraceChannel7"), &FCollisionResponseContainer::GameTraceChannel7},
		{TEXT("GameTraceChannel8"), &FCollisionResponseContainer::GameTraceChannel8},
		{TEXT("GameTraceChannel9"), &FCollisionResponseContainer::GameTraceChannel9},
		{TEXT("GameTraceChannel10"), &FCollisionResponseContainer::GameTraceChannel10},
		{TEXT("GameTraceChannel11"), &FCollisionResponseContainer::GameTraceChannel11},
		{TEXT("GameTraceChannel12"), &FCollisionResponseContainer::GameTraceChannel12},
		{TEXT("GameTraceChannel13"), &FCollisionResponseContainer::GameTraceChannel13},
		{TEXT("GameTraceChannel14"), &FCollisionResponseContainer::GameTraceChannel14},
		{TEXT("GameTraceChannel15"), &FCollisionResponseContainer::GameTraceChannel15},
		{TEXT("GameTraceChannel16"), &FCollisionResponseContainer::GameTraceChannel16},
		{TEXT("GameTraceChannel17"), &FCollisionResponseContainer::GameTraceChannel17},
		{TEXT("GameTraceChannel18"), &FCollisionResponseContainer::GameTraceChannel18},
	};

	// Guards each use of a channel as a table index. The enum also has values without a container
	// member, such as ECC_MAX at 33, so a valid enumerator alone isn't enough.
	bool IsStoredCollisionChannel(ECollisionChannel Channel)
	{
		return Channel >= 0 && Channel < FCollisionResponseContainer::NumChannels;
	}
}

IMPLEMENT_INTRINSIC_STRUCT(FCollisionResponseContainer, TEXT("/Script/Engine"), {
	for (const FCollisionChannelMember& Channel : GCollisionChannelMembers)
	{
		// Properties are added in table order, so the reflected order follows the channel numbers.
		AddNativeProperty(Struct, Channel.Name, Channel.Member, CPF_Edit | CPF_BlueprintVisible);
	}
})
IMPLEMENT_INTRINSIC_STRUCT(FResponseChannel, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("Channel"), &FResponseChannel::Channel, CPF_Edit);
	AddNativeProperty(Struct, TEXT("Response"), &FResponseChannel::Response, CPF_Edit);
})
IMPLEMENT_INTRINSIC_STRUCT(FCollisionResponse, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("ResponseToChannels"), &FCollisionResponse::ResponseToChannels, CPF_None);
})
IMPLEMENT_INTRINSIC_STRUCT(FBodyInstance, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("ObjectType"), &FBodyInstance::ObjectType, CPF_Edit);
	AddNativeProperty(Struct, TEXT("CollisionEnabled"), &FBodyInstance::CollisionEnabled, CPF_Edit);
	AddNativeProperty(Struct, TEXT("CollisionProfileName"), &FBodyInstance::CollisionProfileName, CPF_Edit);
	AddNativeProperty(Struct, TEXT("CollisionResponses"), &FBodyInstance::CollisionResponses, CPF_Edit);
})

FCollisionResponseContainer::FCollisionResponseContainer()
{
	// A container made without arguments blocks on every channel in the table.
	SetAllChannels(ECR_Block);
}

FCollisionResponseContainer::FCollisionResponseContainer(ECollisionResponse DefaultResponse)
{
	SetAllChannels(DefaultResponse);
}

// Returns true only if the stored response really changed. Setting Pawn from Block to Overlap
// gives true, and repeating the call gives false. A channel that isn't stored also gives false and
// writes nothing.
bool FCollisionResponseContainer::SetResponse(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
	if (!IsStoredCollisionChannel(Channel))
	{
		return false;
	}
	TEnumAsByte<ECollisionResponse>& Stored = this->*GCollisionChannelMembers[Channel].Member;
	// Has to be worked out before the assignment below, which overwrites the old value through the
	// same reference.
	const bool bChanged = Stored != NewResponse;
	Stored = NewResponse;
	return bChanged;
}

void FCollisionResponseContainer::SetAllChannels(ECollisionResponse NewResponse)
{
	for (const FCollisionChannelMember& Channel : GCollisionChannelMembers)
	{
		// Writes without reading the old value, so the constructors can use it to give the members
		// their first responses.
		this->*Channel.Member = NewResponse;
	}
}

ECollisionResponse FCollisionResponseContainer::GetResponse(ECollisionChannel Channel) const
{
	// A channel without a member answers ECR_Ignore instead of reading past the table. GetValue
	// unwraps the stored byte so that both branches are plain ECollisionResponse values.
	return IsStoredCollisionChannel(Channel) ? (this->*GCollisionChannelMembers[Channel].Member).GetValue() : ECR_Ignore;
}

bool FCollisionResponseContainer::operator==(const FCollisionResponseContainer& Other) const
{
	// Compares member by member and stops at the first difference.
	for (const FCollisionChannelMember& Channel : GCollisionChannelMembers)
	{
		if (this->*Channel.Member != Other.*Channel.Member)
		{
			return false;
		}
	}
	return true;
}

// A new body starts under the custom name, so no profile is looked up during construction.
FBodyInstance::FBodyInstance() : CollisionProfileName(UCollisionProfile::CustomCollisionProfileName)
{
}

void FBodyInstance::SetCollisionProfileName(FName InCollisionProfileName)
{
	// Naming the current profile again does nothing; in particular its settings aren't read a
	// second time.
	if (CollisionProfileName == InCollisionProfileName)
	{
		return;
	}
	// Stored before the lookup, because ReadConfig is handed this body and finds the new name
	// already in place.
	CollisionProfileName = InCollisionProfileName;
	// None and the custom name stand for no profile: they are kept as the name, and the current
	// settings stay as they are.
	const bool bNamesProfile = !CollisionProfileName.IsNone() && CollisionProfileName != UCollisionProfile::CustomCollisionProfileName;
	if (bNamesProfile && !UCollisionProfile::Get()->ReadConfig(CollisionProfileName, *this))
	{
		// When ReadConfig reports failure the requested name isn't kept; the body goes back to the
		// custom name rather than showing a profile that wasn't loaded.
		InvalidateCollisionProfileName();
	}
}

void FBodyInstance::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
	// Setting the value already held leaves the profile name alone; only a real change detaches
	// the body from its profile.
	if (CollisionEnabled != NewType)
	{
		InvalidateCollisionProfileName();
		CollisionEnabled = NewType;
	}
}

void FBodyInstance::SetObjectType(ECollisionChannel Channel)
{
	// No comparison here: the profile name is dropped even when Channel equals the current object
	// type.
	InvalidateCollisionProfileName();
	ObjectType = Channel;
}

void FBodyInstance::SetResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
	// The name is reset before the container is asked, so it becomes custom even if SetResponse
	// finds nothing to change.
	InvalidateCollisionProfileName();
	CollisionResponses.SetResponse(Channel, NewResponse);
}

void FBodyInstance::InvalidateCollisionProfileName()
{
	// Only the name changes. Settings loaded from the earlier profile remain and become the
	// starting point for single edits.
	CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
}
