/*
 * Exercises component settings in memory, with no asset saved: collision profiles and their text
 * form, material override slots, and post-process blendables. Components and materials are made in
 * the transient package, while the character checks read the class's default object. Profile
 * changes are followed by reads of the resulting channel responses, since a profile name stands
 * for a whole group of settings and a single later edit turns it into the custom profile. The
 * blendable test reaches the settings struct through reflection so that one loop can cover three
 * unrelated component classes.
 */
#include "Camera/CameraComponent.h"
#include "Components/CapsuleComponent.h"
#include "Components/PostProcessComponent.h"
#include "Components/SceneCaptureComponent2D.h"
#include "Components/SkeletalMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "EditorModules.h"
#include "Engine/CollisionProfile.h"
#include "GameFramework/Character.h"
#include "Materials/Material.h"
#include "StringPrinters.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

// Collision, material slots and post-process blendables of components, as the editor's details panel changes them.
class PrimitiveComponentTest : public testing::Test
{
protected:
	void SetUp() override { LoadEditorModules(); }

	static UMaterial* NewMaterial(const TCHAR* Name)
	{
		return NewObject<UMaterial>(GetTransientPackage(), FName(Name));
	}
};

TEST_F(PrimitiveComponentTest, CollisionProfilesFillTheBodyAndALaterChangeMakesItCustom)
{
	const struct
	{
		const TCHAR* Profile;
		ECollisionEnabled::Type Enabled;
		ECollisionChannel ObjectType;
		// These three columns are the expected responses to the Pawn, Visibility and Camera
		// channels, a sample of the full response set.
		ECollisionResponse Pawn;
		ECollisionResponse Visibility;
		ECollisionResponse Camera;
		const char* Why;
	} Cases[] = {
		{TEXT("NoCollision"), ECollisionEnabled::NoCollision, ECC_WorldStatic, ECR_Block, ECR_Ignore, ECR_Ignore, "traces ignore it"},
		{TEXT("BlockAll"), ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic, ECR_Block, ECR_Block, ECR_Block, "no custom responses"},
		{TEXT("OverlapAllDynamic"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap, ECR_Overlap, ECR_Overlap, "overlaps every channel"},
		{TEXT("Pawn"), ECollisionEnabled::QueryAndPhysics, ECC_Pawn, ECR_Block, ECR_Ignore, ECR_Block, "visibility traces pass a pawn"},
		{TEXT("CharacterMesh"), ECollisionEnabled::QueryOnly, ECC_Pawn, ECR_Ignore, ECR_Ignore, ECR_Block, "the capsule collides, not the mesh"},
		{TEXT("Trigger"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap, ECR_Ignore, ECR_Overlap, "overlaps but lets traces through"},
		{TEXT("PhysicsActor"), ECollisionEnabled::QueryAndPhysics, ECC_PhysicsBody, ECR_Block, ECR_Block, ECR_Block, "simulating bodies"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// A new component per row keeps one profile's settings from leaking into the next.
		UStaticMeshComponent* Component = NewObject<UStaticMeshComponent>(GetTransientPackage());
		Component->SetCollisionProfileName(Case.Profile);
		EXPECT_EQ(Component->GetCollisionProfileName(), FName(Case.Profile));
		EXPECT_EQ(Component->GetCollisionEnabled(), Case.Enabled);
		EXPECT_EQ(Component->GetCollisionObjectType(), Case.ObjectType);
		EXPECT_EQ(Component->GetCollisionResponseToChannel(ECC_Pawn), Case.Pawn);
		EXPECT_EQ(Component->GetCollisionResponseToChannel(ECC_Visibility), Case.Visibility);
		EXPECT_EQ(Component->GetCollisionResponseToChannel(ECC_Camera), Case.Camera);
	}

	UStaticMeshComponent* Component = NewObject<UStaticMeshComponent>(GetTransientPackage());
	EXPECT_EQ(Component->GetCollisionProfileName(), UCollisionProfile::BlockAllDynamic_ProfileName) << "a static mesh's default";
	Component->SetCollisionProfileName(TEXT("Trigger"));
	// Trigger overlaps pawns, so blocking them departs from the profile and the name becomes
	// Custom. Only this channel changes: Visibility keeps the Ignore it got from Trigger.
	Component->SetCollisionResponseToChannel(ECC_Pawn, ECR_Block);
	EXPECT_EQ(Component->GetCollisionProfileName(), UCollisionProfile::CustomCollisionProfileName);
	EXPECT_EQ(Component->GetCollisionResponseToChannel(ECC_Visibility), ECR_Ignore) << "the profile's other responses stay";
	// An unknown name changes nothing: the name stays Custom, and QueryOnly still stands from
	// Trigger.
	Component->SetCollisionProfileName(TEXT("NoSuchProfile"));
	EXPECT_EQ(Component->GetCollisionProfileName(), UCollisionProfile::CustomCollisionProfileName) << "an unknown profile keeps the settings";
	EXPECT_EQ(Component->GetCollisionEnabled(), ECollisionEnabled::QueryOnly);

	// The default object carries what the character's constructor set up, so no character has to
	// be spawned to check its capsule and mesh.
	const ACharacter* Character = GetDefault<ACharacter>();
	EXPECT_EQ(Character->GetCapsuleComponent()->GetCollisionProfileName(), UCollisionProfile::Pawn_ProfileName);
	EXPECT_EQ(Character->GetMesh()->GetCollisionProfileName(), FName(TEXT("CharacterMesh")));
}

TEST_F(PrimitiveComponentTest, CollisionSettingsRoundTripThroughTheirText)
{
	UStaticMeshComponent* Source = NewObject<UStaticMeshComponent>(GetTransientPackage());
	Source->SetCollisionProfileName(TEXT("OverlapAll"));
	// Changing the object type after choosing a profile makes the settings custom, which is why
	// the text below names Custom and not OverlapAll.
	Source->SetCollisionObjectType(ECC_Vehicle);
	const FProperty* Body = UPrimitiveComponent::StaticClass()->FindPropertyByName(TEXT("BodyInstance"));
	ASSERT_NE(Body, nullptr);
	EXPECT_EQ(Body->GetCPPType(), TEXT("FBodyInstance"));
	FString Text;
	// The null argument is the container of defaults to compare against; none is given here.
	Body->ExportText_InContainer(0, Text, Source, nullptr, Source, PPF_None);
	EXPECT_TRUE(Text.Contains(TEXT("ObjectType=ECC_Vehicle"))) << TCHAR_TO_UTF8(*Text);
	EXPECT_TRUE(Text.Contains(TEXT("CollisionProfileName=\"Custom\""))) << TCHAR_TO_UTF8(*Text);

	UStaticMeshComponent* Target = NewObject<UStaticMeshComponent>(GetTransientPackage());
	// A new component still has its default collision, so the two must differ first. Otherwise the
	// match after the import would prove nothing.
	EXPECT_FALSE(Body->Identical_InContainer(Source, Target));
	// Import returns the position after the text it read, or null if the text could not be parsed.
	ASSERT_NE(Body->ImportText_InContainer(*Text, Target, Target, PPF_None), nullptr) << TCHAR_TO_UTF8(*Text);
	EXPECT_TRUE(Body->Identical_InContainer(Source, Target));
	// Custom names no preset to take responses from, so the overlap from OverlapAll has to travel
	// in the text itself.
	EXPECT_EQ(Target->GetCollisionResponseToChannel(ECC_Pawn), ECR_Overlap);
}

TEST_F(PrimitiveComponentTest, SetMaterialGrowsTheOverrideListToTheSlot)
{
	UStaticMeshComponent* Component = NewObject<UStaticMeshComponent>(GetTransientPackage());
	UMaterial* Rock = NewMaterial(TEXT("M_TestRock"));
	// Setting slot 2 on an empty list makes three entries, with slots 0 and 1 left null.
	Component->SetMaterial(2, Rock);
	ASSERT_EQ(Component->OverrideMaterials.Num(), 3);
	EXPECT_EQ(Component->OverrideMaterials[0], nullptr);
	EXPECT_EQ(Component->GetMaterial(2), Rock);
	// The list holds three entries before both calls. The call with -1 must not add or change one,
	// and the call with 0 fills the null entry in place.
	Component->SetMaterial(-1, Rock);
	Component->SetMaterial(0, Rock);
	EXPECT_EQ(Component->OverrideMaterials.Num(), 3) << "a negative slot is ignored, a lower one does not shrink the list";
	EXPECT_EQ(Component->GetMaterial(0), Rock);
}

TEST_F(PrimitiveComponentTest, BlendablesKeepOneEntryPerObjectOnEveryPostProcessHolder)
{
	UMaterial* Vignette = NewMaterial(TEXT("M_TestVignette"));
	UMaterial* Grain = NewMaterial(TEXT("M_TestGrain"));
	const TScriptInterface<IBlendableInterface> AsBlendable(Vignette);
	EXPECT_EQ(AsBlendable.GetObject(), Vignette);
	EXPECT_EQ(AsBlendable.GetInterface(), static_cast<IBlendableInterface*>(Vignette)) << "a material is a blendable";
	// A package does not implement the interface, so the interface pointer is null even though an
	// object was given.
	EXPECT_EQ(TScriptInterface<IBlendableInterface>(GetTransientPackage()).GetInterface(), nullptr);

	const struct
	{
		// The classes keep the same struct under different property names, so each row pairs a
		// class with the name to look up.
		UClass* Class;
		const TCHAR* Property;
	} Holders[] = {
		{UPostProcessComponent::StaticClass(), TEXT("Settings")},
		{UCameraComponent::StaticClass(), TEXT("PostProcessSettings")},
		{USceneCaptureComponent2D::StaticClass(), TEXT("PostProcessSettings")},
	};
	for (const auto& Holder : Holders)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Holder.Class->GetName()));
		UObject* Component = NewObject<UObject>(GetTransientPackage(), Holder.Class);
		const FStructProperty* Property = CastField<FStructProperty>(Holder.Class->FindPropertyByName(Holder.Property));
		ASSERT_NE(Property, nullptr);
		// This has to hold before the next line treats the property's memory as
		// FPostProcessSettings; any other struct there would be misread.
		ASSERT_EQ(Property->Struct, FPostProcessSettings::StaticStruct());
		FPostProcessSettings& Settings = *Property->ContainerPtrToValuePtr<FPostProcessSettings>(Component);
		Settings.AddBlendable(Vignette, 0.5f);
		Settings.AddBlendable(Grain, 1.f);
		// Vignette is already entry 0 with weight 0.5, so this call changes that weight to 0.25
		// and the count stays at two, with Grain at entry 1.
		Settings.AddBlendable(Vignette, 0.25f);
		ASSERT_EQ(Settings.WeightedBlendables.Array.Num(), 2) << "adding again updates the weight";
		EXPECT_EQ(Settings.WeightedBlendables.Array[0].Weight, 0.25f);
		Settings.RemoveBlendable(Vignette);
		// The second removal finds no Vignette and must leave Grain's entry alone, so one entry
		// remains.
		Settings.RemoveBlendable(Vignette);
		ASSERT_EQ(Settings.WeightedBlendables.Array.Num(), 1);
		EXPECT_EQ(Settings.WeightedBlendables.Array[0].Object, Grain);
	}
}
