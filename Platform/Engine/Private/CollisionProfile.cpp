/*
 * Keeps a built-in table of collision presets and turns a preset name into settings a physics body
 * can use. ReadConfig asks GetProfileTemplate for the preset, which scans the table and has
 * MakeCollisionTemplate build a fresh template from the matching row; ReadConfig then copies the
 * enabled mode, object type and channel responses into the body. Nothing is cached between calls,
 * so every successful lookup builds its template again from the constant table. An unknown name
 * returns false and leaves the caller's output as it was.
 */
#include "Engine/CollisionProfile.h"

#include "PhysicsEngine/BodyInstance.h"
#include "UObject/IntrinsicReflection.h"

// The empty body registers no properties, so reflection sees the class but none of the presets.
IMPLEMENT_CORE_INTRINSIC_CLASS(UCollisionProfile, UObject, {})

const FName UCollisionProfile::CustomCollisionProfileName(TEXT("Custom"));
// These three constants repeat names of rows in the table below. If a row is renamed without its
// constant, lookups through the constant return false. "Custom" has no row, so GetProfileTemplate
// returns false for it too.
const FName UCollisionProfile::PhysicsActor_ProfileName(TEXT("PhysicsActor"));
const FName UCollisionProfile::BlockAllDynamic_ProfileName(TEXT("BlockAllDynamic"));
const FName UCollisionProfile::Pawn_ProfileName(TEXT("Pawn"));

namespace
{
	/** One preset as the engine's base configuration lists it: its custom responses over every channel's default (block). */
	struct FCollisionProfileEntry
	{
		// Kept as plain text and made into an FName when a lookup compares it.
		const TCHAR* Name;
		ECollisionEnabled::Type CollisionEnabled;
		ECollisionChannel ObjectType;
		// Must be kept in step with ObjectType by hand: both are copied into the template and
		// neither is derived from the other.
		const TCHAR* ObjectTypeName;
		// Only views its elements. The braces of the namespace-scope table keep them alive as long
		// as the table itself; an entry whose list was assigned later from a temporary would point
		// at dead storage.
		std::initializer_list<TPair<ECollisionChannel, ECollisionResponse>> CustomResponses;
		const TCHAR* HelpMessage;
	};

	constexpr ECollisionResponse ProfileIgnore = ECR_Ignore;
	constexpr ECollisionResponse ProfileOverlap = ECR_Overlap;
	// A row may spell out a block although that is the default, as Spectator does for WorldStatic.
	// The channel then also appears in the template's CustomResponses, which a channel left out of
	// the row does not.
	constexpr ECollisionResponse ProfileBlock = ECR_Block;

	// A channel missing from a row keeps the template's default response. For example, Pawn lists
	// only Visibility as ignored, so WorldStatic, Camera and the rest still block. Names must be
	// unique, because the lookup stops at the first match.
	const FCollisionProfileEntry GDefaultCollisionProfiles[] = {
		{TEXT("NoCollision"), ECollisionEnabled::NoCollision, ECC_WorldStatic, TEXT("WorldStatic"),
			{{ECC_Visibility, ProfileIgnore}, {ECC_Camera, ProfileIgnore}}, TEXT("No collision")},
		{TEXT("BlockAll"), ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic, TEXT("WorldStatic"), {},
			TEXT("WorldStatic object that blocks all actors by default. All new custom channels will use its own default response. ")},
		{TEXT("OverlapAll"), ECollisionEnabled::QueryOnly, ECC_WorldStatic, TEXT("WorldStatic"),
			{{ECC_WorldStatic, ProfileOverlap}, {ECC_Pawn, ProfileOverlap}, {ECC_Visibility, ProfileOverlap}, {ECC_WorldDynamic, ProfileOverlap},
				{ECC_Camera, ProfileOverlap}, {ECC_PhysicsBody, ProfileOverlap}, {ECC_Vehicle, ProfileOverlap}, {ECC_Destructible, ProfileOverlap}},
			TEXT("WorldStatic object that overlaps all actors by default. All new custom channels will use its own default response. ")},
		{TEXT("BlockAllDynamic"), ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, TEXT("WorldDynamic"), {},
			TEXT("WorldDynamic object that blocks all actors by default. All new custom channels will use its own default response. ")},
		{TEXT("OverlapAllDynamic"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, TEXT("WorldDynamic"),
			{{ECC_WorldStatic, ProfileOverlap}, {ECC_Pawn, ProfileOverlap}, {ECC_Visibility, ProfileOverlap}, {ECC_WorldDynamic, ProfileOverlap},
				{ECC_Camera, ProfileOverlap}, {ECC_PhysicsBody, ProfileOverlap}, {ECC_Vehicle, ProfileOverlap}, {ECC_Destructible, ProfileOverlap}},
			TEXT("WorldDynamic object that overlaps all actors by default. All new custom channels will use its own default response. ")},
		{TEXT("IgnoreOnlyPawn"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, TEXT("WorldDynamic"),
			{{ECC_Pawn, ProfileIgnore}, {ECC_Vehicle, ProfileIgnore}},
			TEXT("WorldDynamic object that ignores Pawn and Vehicle. All other channels will be set to default.")},
		{TEXT("OverlapOnlyPawn"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, TEXT("WorldDynamic"),
			{{ECC_Pawn, ProfileOverlap}, {ECC_Vehicle, ProfileIgnore}, {ECC_Camera, ProfileIgnore}},
			TEXT("WorldDynamic object that overlaps Pawn, Camera, and Vehicle. All other channels will be set to default. ")},
		{TEXT("Pawn"), ECollisionEnabled::QueryAndPhysics, ECC_Pawn, TEXT("Pawn"), {{ECC_Visibility, ProfileIgnore}},
			TEXT("Pawn object. Can be used for capsule of any playerable character or AI. ")},
		{TEXT("Spectator"), ECollisionEnabled::QueryOnly, ECC_Pawn, TEXT("Pawn"),
			{{ECC_WorldStatic, ProfileBlock}, {ECC_Pawn, ProfileIgnore}, {ECC_Visibility, ProfileIgnore}, {ECC_WorldDynamic, ProfileIgnore},
				{ECC_Camera, ProfileIgnore}, {ECC_PhysicsBody, ProfileIgnore}, {ECC_Vehicle, ProfileIgnore}, {ECC_Destructible, ProfileIgnore}},
			TEXT("Pawn object that ignores all other actors except WorldStatic.")},
		{TEXT("CharacterMesh"), ECollisionEnabled::QueryOnly, ECC_Pawn, TEXT("Pawn"),
			{{ECC_Pawn, ProfileIgnore}, {ECC_Vehicle, ProfileIgnore}, {ECC_Visibility, ProfileIgnore}},
			TEXT("Pawn object that is used for Character Mesh. All other channels will be set to default.")},
		{TEXT("PhysicsActor"), ECollisionEnabled::QueryAndPhysics, ECC_PhysicsBody, TEXT("PhysicsBody"), {}, TEXT("Simulating actors")},
		{TEXT("Destructible"), ECollisionEnabled::QueryAndPhysics, ECC_Destructible, TEXT("Destructible"), {}, TEXT("Destructible actors")},
		{TEXT("InvisibleWall"), ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic, TEXT("WorldStatic"), {{ECC_Visibility, ProfileIgnore}},
			TEXT("WorldStatic object that is invisible.")},
		{TEXT("InvisibleWallDynamic"), ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, TEXT("WorldDynamic"), {{ECC_Visibility, ProfileIgnore}},
			TEXT("WorldDynamic object that is invisible.")},
		{TEXT("Trigger"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, TEXT("WorldDynamic"),
			{{ECC_WorldStatic, ProfileOverlap}, {ECC_Pawn, ProfileOverlap}, {ECC_Visibility, ProfileIgnore}, {ECC_WorldDynamic, ProfileOverlap},
				{ECC_Camera, ProfileOverlap}, {ECC_PhysicsBody, ProfileOverlap}, {ECC_Vehicle, ProfileOverlap}, {ECC_Destructible, ProfileOverlap}},
			TEXT("WorldDynamic object that is used for trigger. All other channels will be set to default.")},
		{TEXT("Ragdoll"), ECollisionEnabled::QueryAndPhysics, ECC_PhysicsBody, TEXT("PhysicsBody"), {{ECC_Pawn, ProfileIgnore}, {ECC_Visibility, ProfileIgnore}},
			TEXT("Simulating Skeletal Mesh Component. All other channels will be set to default.")},
		{TEXT("Vehicle"), ECollisionEnabled::QueryAndPhysics, ECC_Vehicle, TEXT("Vehicle"), {},
			TEXT("Vehicle object that blocks Vehicle, WorldStatic, and WorldDynamic. All other channels will be set to default.")},
		{TEXT("UI"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, TEXT("WorldDynamic"),
			{{ECC_WorldStatic, ProfileOverlap}, {ECC_Pawn, ProfileOverlap}, {ECC_Visibility, ProfileBlock}, {ECC_WorldDynamic, ProfileOverlap},
				{ECC_Camera, ProfileOverlap}, {ECC_PhysicsBody, ProfileOverlap}, {ECC_Vehicle, ProfileOverlap}, {ECC_Destructible, ProfileOverlap}},
			TEXT("WorldStatic object that overlaps all actors by default. All new custom channels will use its own default response. ")},
	};

	// Builds the template by copying the row's plain fields and then recording each custom
	// response twice: by channel name in CustomResponses and by channel value in
	// ResponseToChannels. Both must be filled from the same pair, or the listed responses and the
	// ones applied to a body would differ.
	FCollisionResponseTemplate MakeCollisionTemplate(const FCollisionProfileEntry& Entry)
	{
		// The enum's reflection data supplies the channel names, so the table does not have to
		// repeat them as text.
		const UEnum* Channels = StaticEnum<ECollisionChannel>();
		FCollisionResponseTemplate Template;
		Template.Name = Entry.Name;
		Template.CollisionEnabled = Entry.CollisionEnabled;
		Template.ObjectType = Entry.ObjectType;
		Template.ObjectTypeName = Entry.ObjectTypeName;
		Template.HelpMessage = Entry.HelpMessage;
		for (const TPair<ECollisionChannel, ECollisionResponse>& Response : Entry.CustomResponses)
		{
			// The configuration names a channel without its prefix ("Visibility").
			const FString ChannelName = Channels->GetNameStringByValue(Response.Key).RightChop(4);
			// The four characters cut off are "ECC_", so ECC_Visibility is stored under the name
			// Visibility. A channel enumerator with a prefix of another length would come out
			// misnamed here.
			Template.CustomResponses.Add(FResponseChannel(FName(*ChannelName), Response.Value));
			// Overwrites one channel only, which is why the template's defaults have to be in
			// place before this loop runs.
			Template.ResponseToChannels.SetResponse(Response.Key, Response.Value);
		}
		return Template;
	}
}

UCollisionProfile* UCollisionProfile::Get()
{
	// Callers share the class default object, so no instance has to be created, and a change made
	// through this pointer is seen by all of them.
	return GetMutableDefault<UCollisionProfile>();
}

bool UCollisionProfile::GetProfileTemplate(FName ProfileName, FCollisionResponseTemplate& OutTemplate) const
{
	for (const FCollisionProfileEntry& Entry : GDefaultCollisionProfiles)
	{
		// FName comparison ignores case, so "pawn" finds the Pawn row as well.
		if (ProfileName == FName(Entry.Name))
		{
			// The output is assigned only on a match, so a caller may fill it with a fallback
			// beforehand and ignore a false result.
			OutTemplate = MakeCollisionTemplate(Entry);
			return true;
		}
	}
	return false;
}

// Applies a preset to a body. Only the three settings below are written; other state of the body,
// including any profile name it holds, is left to the caller.
bool UCollisionProfile::ReadConfig(FName ProfileName, FBodyInstance& BodyInstance) const
{
	FCollisionResponseTemplate Template;
	if (!GetProfileTemplate(ProfileName, Template))
	{
		// Returning before the first write means a failed lookup never leaves the body half
		// changed.
		return false;
	}
	BodyInstance.CollisionEnabled = Template.CollisionEnabled;
	BodyInstance.ObjectType = Template.ObjectType;
	BodyInstance.SetResponseToChannels(Template.ResponseToChannels);
	return true;
}
