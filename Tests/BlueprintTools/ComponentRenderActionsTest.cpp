/*
 * Sends tables of component operations as batches and compares each result object as text, then
 * reads the templates to see what was really stored. A test makes and saves a Blueprint, runs a
 * table through ExpectResults, and in most tests then drops the package from memory and loads it
 * again. The operations of a table run in order on the same Blueprint, so a later row can depend
 * on what an earlier one left behind, and the final checks on the templates hold only for that
 * order. The last tests turn to native components and to those a child inherits from its parent
 * Blueprint.
 */
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimInstance.h"
#include "Animation/AnimSequence.h"
#include "Animation/Skeleton.h"
#include "Camera/CameraComponent.h"
#include "Components/CapsuleComponent.h"
#include "Components/PostProcessComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/InheritableComponentHandler.h"
#include "Engine/SCS_Node.h"
#include "Engine/SimpleConstructionScript.h"
#include "Engine/SkeletalMesh.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Character.h"
#include "GameFramework/SpringArmComponent.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "Materials/MaterialInterface.h"
#include "Misc/PackageName.h"
#include "SampleProjectToolTest.h"
#include "StringPrinters.h"
#include "Templates/Casts.h"

// manage_components' collision, material, post-process and animation operations over the real route, each table
// run as one batch whose results are compared whole, then the saved Blueprint is loaded back and its templates read.
namespace
{
	// The package path addresses the Blueprint in requests and unloads it; the object path below
	// loads it again. Both have to name the same asset.
	const TCHAR* const RenderPackage = TEXT("/Game/Tests/BP_Render");
	const TCHAR* const RenderObject = TEXT("/Game/Tests/BP_Render.BP_Render");

	// One row of a batch: the operation to send and the result it must give. It holds plain
	// pointers and owns no text, so strings put together at run time must outlive the call of
	// ExpectResults.
	struct FOperationCase
	{
		// Narrow text, since it goes straight to SCOPED_TRACE; the other two are TCHAR because
		// they are joined into and compared with FString text.
		const char* Why;
		const TCHAR* Operation;
		/** The whole result object, condensed. */
		const TCHAR* Expected;
	};

	class ComponentRenderActionsTest : public FSampleProjectToolTest
	{
	protected:
		void SetUp() override
		{
			// The override replaces the base version, so it has to call it for the sample project
			// fixture to be set up.
			FSampleProjectToolTest::SetUp();
			MadePackages.Append({TEXT("/Game/Characters/SKM_Hero"), TEXT("/Game/Materials/M_PostProcessTint")});
		}

		/**
		 * An actor Blueprint with one component of each kind the operations tell apart:
		 *   Mesh (static mesh)   Arm (spring arm, not a primitive)   PostFX (post-process)
		 *   View (camera)        Body (skeletal mesh drawing SKM_Hero on SK_Hero)
		 */
		UBlueprint* MakeRenderBlueprint()
		{
			UBlueprint* Blueprint = MakeBlueprint(RenderPackage, AActor::StaticClass());
			USimpleConstructionScript* Script = Blueprint->SimpleConstructionScript;
			const TPair<UClass*, const TCHAR*> Components[] = {
				{UStaticMeshComponent::StaticClass(), TEXT("Mesh")},
				{USpringArmComponent::StaticClass(), TEXT("Arm")},
				{UPostProcessComponent::StaticClass(), TEXT("PostFX")},
				{UCameraComponent::StaticClass(), TEXT("View")},
				{USkeletalMeshComponent::StaticClass(), TEXT("Body")},
			};
			// AddNode makes each of them a root of the construction script, with none attached to
			// another, so the operations can find them by name without regard to a hierarchy.
			for (const TPair<UClass*, const TCHAR*>& Component : Components)
			{
				Script->AddNode(Script->CreateNode(Component.Key, Component.Value));
			}
			USkeletalMesh* Mesh = LoadObject<USkeletalMesh>(nullptr, TEXT("/Game/Characters/SKM_Hero.SKM_Hero"));
			// EXPECT and not ASSERT, because a failed ASSERT returns without a value, which a
			// function that returns a pointer cannot do.
			EXPECT_NE(Mesh, nullptr);
			// Set before the compile and the save, so that the mesh is part of the stored
			// template. The animation tests rely on it: SK_Hero, the skeleton that animations are
			// checked against, is reached through this mesh.
			Template<USkeletalMeshComponent>(Blueprint, TEXT("Body"))->SetSkinnedAsset(Mesh);
			FKismetEditorUtilities::CompileBlueprint(Blueprint);
			EXPECT_TRUE(SaveTestAsset(Blueprint));
			return Blueprint;
		}

		template <typename T>
		static T* Template(UBlueprint* Blueprint, const TCHAR* Name)
		{
			// Gives null for a null Blueprint, an unknown name or a component of another class, so
			// a test can pass the result of Reload straight in and assert once. It looks in the
			// Blueprint's own construction script, which makes it no use for native components;
			// those are read from the class default object.
			USCS_Node* Node = Blueprint ? Blueprint->SimpleConstructionScript->FindSCSNode(FName(Name)) : nullptr;
			return Node ? Cast<T>(Node->ComponentTemplate) : nullptr;
		}

		/** Runs the cases as one batch on the Blueprint and compares each result whole. */
		template <int32 NumCases>
		void ExpectResults(const TCHAR* Blueprint, const FOperationCase (&Cases)[NumCases])
		{
			// The rows are JSON objects already, so joining them with commas between brackets
			// makes the operations array. One malformed row would spoil the request for the whole
			// table, not just its own result.
			TArray<FString> Operations;
			for (const FOperationCase& Case : Cases)
			{
				Operations.Add(Case.Operation);
			}
			const TSharedRef<FJsonObject> Reply =
				Data("manage_components", FString::Printf(TEXT("{\"blueprint\": \"%s\", \"operations\": [%s]}"), Blueprint, *FString::Join(Operations, TEXT(", "))));
			const TArray<TSharedPtr<FJsonValue>>* Results = nullptr;
			// A failed ASSERT leaves this helper but not the test that called it, which goes on to
			// its checks of the stored Blueprint.
			ASSERT_TRUE(Reply->TryGetArrayField(TEXT("results"), Results)) << TCHAR_TO_UTF8(*ToText(Reply));
			// Results pair with cases by index, and refused operations must have an entry too: a
			// failure in the middle of a batch neither ends it nor shifts the later results.
			ASSERT_EQ(Results->Num(), NumCases);
			for (int32 Index = 0; Index < NumCases; ++Index)
			{
				SCOPED_TRACE(Cases[Index].Why);
				// Compared as text, so the order of the fields and the way numbers are written
				// count, and a field that should not be there fails the case.
				EXPECT_EQ(ToText((*Results)[Index]->AsObject().ToSharedRef()), Cases[Index].Expected);
			}
		}

		/** The Blueprint as its saved file has it. */
		UBlueprint* Reload(const TCHAR* Package, const TCHAR* Object) const
		{
			// LoadObject returns an object that is already in memory. Without the unload the
			// checks would read the Blueprint the batch has just edited and would pass even if
			// nothing had been saved.
			UnloadTestPackage(Package);
			return LoadObject<UBlueprint>(nullptr, Object);
		}
	};
}

// Four rows decide the final state. The first sets QueryOnly and PhysicsBody; the third applies
// the Trigger profile, which replaces the object type with WorldDynamic; the fourth blocks Pawn,
// which turns the profile into Custom. The other rows are refused and must leave no trace.
TEST_F(ComponentRenderActionsTest, SetCollisionAppliesWhatParsesAndNamesWhatDoesNot)
{
	MakeRenderBlueprint();
	// What becomes of a bad value depends on the rest of the operation. With nothing applied, as
	// for GameTraceChannel1, the collected message is the error; with at least one setting
	// applied, as for the Trigger profile beside "Sometimes", the operation succeeds and the same
	// kind of message is a warning.
	const FOperationCase Cases[] = {
		{"names in any case, with their prefixes", TEXT("{\"action\": \"set_collision\", \"name\": \"Mesh\", \"collision_enabled\": \"queryonly\", \"object_type\": \"ECC_PhysicsBody\"}"),
			TEXT("{\"action\":\"set_collision\",\"success\":true,\"component\":\"Mesh\",\"applied\":\"collision_enabled, object_type\"}")},
		{"nothing applied: the warning is the error",
			TEXT("{\"action\": \"set_collision\", \"name\": \"Mesh\", \"object_type\": \"GameTraceChannel1\"}"),
			TEXT("{\"action\":\"set_collision\",\"success\":false,\"error_code\":\"INVALID_VALUE\",\"error\":\"bad object_type 'GameTraceChannel1'; \"}")},
		{"a profile applies beside a refused setting", TEXT("{\"action\": \"set_collision\", \"name\": \"mesh\", \"profile\": \"Trigger\", \"collision_enabled\": \"Sometimes\"}"),
			TEXT("{\"action\":\"set_collision\",\"success\":true,\"component\":\"mesh\",\"applied\":\"profile=Trigger\",\"warning\":\"bad collision_enabled 'Sometimes'; \"}")},
		{"responses are echoed as written", TEXT("{\"action\": \"set_collision\", \"name\": \"Mesh\", \"responses\": {\"Pawn\": \"ECR_Block\", \"Camera\": \"Bounce\", \"Trace\": 7}}"),
			TEXT("{\"action\":\"set_collision\",\"success\":true,\"component\":\"Mesh\",\"applied\":\"Pawn=ECR_Block\",\"warning\":\"bad response Camera=Bounce; bad response Trace=7; \"}")},
		{"an empty responses object is nothing to apply", TEXT("{\"action\": \"set_collision\", \"name\": \"Mesh\", \"responses\": {}}"),
			TEXT("{\"action\":\"set_collision\",\"success\":false,\"error_code\":\"INVALID_VALUE\",\"error\":\"set_collision needs at least one of: profile, collision_enabled, object_type, responses\"}")},
		{"a spring arm does not collide", TEXT("{\"action\": \"set_collision\", \"name\": \"Arm\", \"profile\": \"BlockAll\"}"),
			TEXT("{\"action\":\"set_collision\",\"success\":false,\"error_code\":\"NOT_PRIMITIVE\",\"error\":\"Collision only applies to primitive components (mesh/shape), not 'Arm'\"}")},
		{"unknown component", TEXT("{\"action\": \"set_collision\", \"name\": \"Ghost\", \"profile\": \"BlockAll\"}"),
			TEXT("{\"action\":\"set_collision\",\"success\":false,\"error_code\":\"COMPONENT_NOT_FOUND\",\"error\":\"Component not found: Ghost\"}")},
		{"no name", TEXT("{\"action\": \"set_collision\", \"profile\": \"BlockAll\"}"),
			TEXT("{\"action\":\"set_collision\",\"success\":false,\"error_code\":\"MISSING_FIELD\",\"error\":\"'name' is required for set_collision\"}")},
	};
	ExpectResults(RenderPackage, Cases);

	UStaticMeshComponent* Mesh = Template<UStaticMeshComponent>(Reload(RenderPackage, RenderObject), TEXT("Mesh"));
	ASSERT_NE(Mesh, nullptr);
	EXPECT_EQ(Mesh->GetCollisionProfileName(), FName(TEXT("Custom"))) << "the response changed after the profile";
	// Set by the first row and by the Trigger profile alike; the refused "Sometimes" must not have
	// changed it.
	EXPECT_EQ(Mesh->GetCollisionEnabled(), ECollisionEnabled::QueryOnly);
	EXPECT_EQ(Mesh->GetCollisionObjectType(), ECC_WorldDynamic) << "the Trigger profile came after the object type";
	EXPECT_EQ(Mesh->GetCollisionResponseToChannel(ECC_Pawn), ECR_Block);
	// This and the next are the Trigger profile's own responses. Camera still overlaps because
	// "Bounce" was refused, while Pawn in the same operation was changed.
	EXPECT_EQ(Mesh->GetCollisionResponseToChannel(ECC_Visibility), ECR_Ignore);
	EXPECT_EQ(Mesh->GetCollisionResponseToChannel(ECC_Camera), ECR_Overlap);
}

TEST_F(ComponentRenderActionsTest, SetMaterialFillsOneSlotWithinTheSlotLimit)
{
	MakeRenderBlueprint();
	// The index passes two checks with different messages. It must first be a whole number that
	// fits 32 bits, which 1.9, 4294967296 and 1e300 fail; then it must lie from 0 to 1023, which
	// 1024 and -1 fail. Were 4294967296 cut to 32 bits it would become 0 and silently overwrite
	// the first slot.
	const FOperationCase Cases[] = {
		{"a path without its object name", TEXT("{\"action\": \"set_material\", \"name\": \"Mesh\", \"material\": \"/Game/Materials/M_Rock\", \"index\": 1}"),
			TEXT("{\"action\":\"set_material\",\"success\":true,\"component\":\"Mesh\",\"index\":1,\"material\":\"/Game/Materials/M_Rock.M_Rock\"}")},
		{"slot 0", TEXT("{\"action\": \"set_material\", \"name\": \"Mesh\", \"material\": \"/Game/Materials/MI_Rock_Dark.MI_Rock_Dark\", \"index\": 0}"),
			TEXT("{\"action\":\"set_material\",\"success\":true,\"component\":\"Mesh\",\"index\":0,\"material\":\"/Game/Materials/MI_Rock_Dark.MI_Rock_Dark\"}")},
		{"the slot limit", TEXT("{\"action\": \"set_material\", \"name\": \"Mesh\", \"material\": \"/Game/Materials/M_Rock\", \"index\": 1024}"),
			TEXT("{\"action\":\"set_material\",\"success\":false,\"error_code\":\"INVALID_VALUE\",\"error\":\"Material slot 1024 is out of range (0 to 1023)\"}")},
		{"a negative slot is no slot 0", TEXT("{\"action\": \"set_material\", \"name\": \"Mesh\", \"material\": \"/Game/Materials/M_Rock\", \"index\": -1}"),
			TEXT("{\"action\":\"set_material\",\"success\":false,\"error_code\":\"INVALID_VALUE\",\"error\":\"Material slot -1 is out of range (0 to 1023)\"}")},
		{"a fraction is not cut to a slot", TEXT("{\"action\": \"set_material\", \"name\": \"Mesh\", \"material\": \"/Game/Materials/M_Rock\", \"index\": 1.9}"),
			TEXT("{\"action\":\"set_material\",\"success\":false,\"error_code\":\"INVALID_VALUE\",\"error\":\"'index' must be a whole number from -2147483648 to 2147483647\"}")},
		{"2^32 does not wrap to slot 0", TEXT("{\"action\": \"set_material\", \"name\": \"Mesh\", \"material\": \"/Game/Materials/M_Rock\", \"index\": 4294967296}"),
			TEXT("{\"action\":\"set_material\",\"success\":false,\"error_code\":\"INVALID_VALUE\",\"error\":\"'index' must be a whole number from -2147483648 to 2147483647\"}")},
		{"2^32 + 1 does not wrap to slot 1", TEXT("{\"action\": \"set_material\", \"name\": \"Mesh\", \"material\": \"/Game/Materials/M_Rock\", \"index\": 4294967297}"),
			TEXT("{\"action\":\"set_material\",\"success\":false,\"error_code\":\"INVALID_VALUE\",\"error\":\"'index' must be a whole number from -2147483648 to 2147483647\"}")},
		{"a huge index does not saturate", TEXT("{\"action\": \"set_material\", \"name\": \"Mesh\", \"material\": \"/Game/Materials/M_Rock\", \"index\": 1e300}"),
			TEXT("{\"action\":\"set_material\",\"success\":false,\"error_code\":\"INVALID_VALUE\",\"error\":\"'index' must be a whole number from -2147483648 to 2147483647\"}")},
		{"the name check comes before the material's", TEXT("{\"action\": \"set_material\", \"material\": \"/Game/Nowhere\"}"),
			TEXT("{\"action\":\"set_material\",\"success\":false,\"error_code\":\"MISSING_FIELD\",\"error\":\"'name' and 'material' are required for set_material\"}")},
		{"unknown component", TEXT("{\"action\": \"set_material\", \"name\": \"Ghost\", \"material\": \"/Game/Materials/M_Rock\"}"),
			TEXT("{\"action\":\"set_material\",\"success\":false,\"error_code\":\"COMPONENT_NOT_FOUND\",\"error\":\"Component not found: Ghost\"}")},
		{"a camera has no slots", TEXT("{\"action\": \"set_material\", \"name\": \"View\", \"material\": \"/Game/Materials/M_Rock\"}"),
			TEXT("{\"action\":\"set_material\",\"success\":false,\"error_code\":\"NOT_PRIMITIVE\",\"error\":\"Materials only apply to primitive components, not 'View'\"}")},
		{"no such material", TEXT("{\"action\": \"set_material\", \"name\": \"Mesh\", \"material\": \"/Game/Nowhere\"}"),
			TEXT("{\"action\":\"set_material\",\"success\":false,\"error_code\":\"INVALID_VALUE\",\"error\":\"Could not load material '/Game/Nowhere'\",\"suggestions\":[\"Use a full asset path, e.g. /Game/Materials/M_Foo or /Engine/EngineMaterials/DefaultMaterial\"]}")},
	};
	ExpectResults(RenderPackage, Cases);

	UStaticMeshComponent* Mesh = Template<UStaticMeshComponent>(Reload(RenderPackage, RenderObject), TEXT("Mesh"));
	ASSERT_NE(Mesh, nullptr);
	// Slot 1 was filled before slot 0, so the array had to grow to two entries at once and the
	// second operation filled the gap. Exactly 2 also shows that the refused indices, 1024 among
	// them, did not enlarge it.
	ASSERT_EQ(Mesh->OverrideMaterials.Num(), 2);
	EXPECT_EQ(GetPathNameSafe(Mesh->GetMaterial(0)), TEXT("/Game/Materials/MI_Rock_Dark.MI_Rock_Dark"));
	EXPECT_EQ(GetPathNameSafe(Mesh->GetMaterial(1)), TEXT("/Game/Materials/M_Rock.M_Rock"));
}

// Follows two components through the batch. PostFX gets the tint at 0.5 and again at 0.3, and
// stays at one entry. View gets it at the default weight 1, keeps it when an absent material is
// removed, refuses a surface material, and ends with none after the tint itself is removed.
TEST_F(ComponentRenderActionsTest, SetPostProcessMaterialKeepsOneWeightedEntryPerMaterial)
{
	MakeRenderBlueprint();
	// The settings live under different property names, Settings on the post-process component and
	// PostProcessSettings on the camera, and the reply names the one it used. The material's
	// domain matters for adding but not for removing: M_Rock may be removed from View although it
	// is not there, and the count stays 1.
	const FOperationCase Cases[] = {
		{"added to a post-process component", TEXT("{\"action\": \"set_post_process_material\", \"name\": \"PostFX\", \"material\": \"/Game/Materials/M_PostProcessTint\", \"weight\": 0.5}"),
			TEXT("{\"action\":\"set_post_process_material\",\"success\":true,\"component\":\"PostFX\",\"material\":\"/Game/Materials/M_PostProcessTint.M_PostProcessTint\",\"settings_property\":\"Settings\",\"template_source\":\"scs\",\"weight\":0.5,\"blendable_count\":1}")},
		{"added again: the weight changes, not the count; the reply echoes the request's number", TEXT("{\"action\": \"set_post_process_material\", \"name\": \"PostFX\", \"material\": \"/Game/Materials/M_PostProcessTint\", \"weight\": 0.3}"),
			TEXT("{\"action\":\"set_post_process_material\",\"success\":true,\"component\":\"PostFX\",\"material\":\"/Game/Materials/M_PostProcessTint.M_PostProcessTint\",\"settings_property\":\"Settings\",\"template_source\":\"scs\",\"weight\":0.29999999999999999,\"blendable_count\":1}")},
		{"a camera's settings, weight 1 by default", TEXT("{\"action\": \"set_post_process_material\", \"name\": \"View\", \"material\": \"/Game/Materials/M_PostProcessTint\"}"),
			TEXT("{\"action\":\"set_post_process_material\",\"success\":true,\"component\":\"View\",\"material\":\"/Game/Materials/M_PostProcessTint.M_PostProcessTint\",\"settings_property\":\"PostProcessSettings\",\"template_source\":\"scs\",\"weight\":1,\"blendable_count\":1}")},
		{"removing what is not there needs no domain", TEXT("{\"action\": \"set_post_process_material\", \"name\": \"View\", \"material\": \"/Game/Materials/M_Rock\", \"remove\": true}"),
			TEXT("{\"action\":\"set_post_process_material\",\"success\":true,\"component\":\"View\",\"material\":\"/Game/Materials/M_Rock.M_Rock\",\"settings_property\":\"PostProcessSettings\",\"template_source\":\"scs\",\"removed\":true,\"blendable_count\":1}")},
		{"a surface material would do nothing", TEXT("{\"action\": \"set_post_process_material\", \"name\": \"View\", \"material\": \"/Game/Materials/MI_Rock_Dark\"}"),
			TEXT("{\"action\":\"set_post_process_material\",\"success\":false,\"error_code\":\"NOT_POST_PROCESS_DOMAIN\",\"error\":\"'/Game/Materials/MI_Rock_Dark' has domain MD_Surface — a blendable must use the PostProcess material domain or it silently does nothing\",\"suggestions\":[\"Set the domain first: manage_material with domain='PostProcess'\"]}")},
		{"removed", TEXT("{\"action\": \"set_post_process_material\", \"name\": \"View\", \"material\": \"/Game/Materials/M_PostProcessTint\", \"remove\": true}"),
			TEXT("{\"action\":\"set_post_process_material\",\"success\":true,\"component\":\"View\",\"material\":\"/Game/Materials/M_PostProcessTint.M_PostProcessTint\",\"settings_property\":\"PostProcessSettings\",\"template_source\":\"scs\",\"removed\":true,\"blendable_count\":0}")},
		{"a mesh has no post-process settings", TEXT("{\"action\": \"set_post_process_material\", \"name\": \"Mesh\", \"material\": \"/Game/Materials/M_PostProcessTint\"}"),
			TEXT("{\"action\":\"set_post_process_material\",\"success\":false,\"error_code\":\"NO_POST_PROCESS_SETTINGS\",\"error\":\"Component 'Mesh' (StaticMeshComponent) has no PostProcessSettings — use a PostProcessComponent, CameraComponent, or SceneCaptureComponent2D\"}")},
		{"no material", TEXT("{\"action\": \"set_post_process_material\", \"name\": \"PostFX\"}"),
			TEXT("{\"action\":\"set_post_process_material\",\"success\":false,\"error_code\":\"MISSING_FIELD\",\"error\":\"'name' and 'material' are required for set_post_process_material\"}")},
		{"no such material", TEXT("{\"action\": \"set_post_process_material\", \"name\": \"PostFX\", \"material\": \"/Game/Nowhere\"}"),
			TEXT("{\"action\":\"set_post_process_material\",\"success\":false,\"error_code\":\"INVALID_VALUE\",\"error\":\"Could not load material '/Game/Nowhere'\"}")},
	};
	ExpectResults(RenderPackage, Cases);

	UBlueprint* Loaded = Reload(RenderPackage, RenderObject);
	UPostProcessComponent* PostFX = Template<UPostProcessComponent>(Loaded, TEXT("PostFX"));
	ASSERT_NE(PostFX, nullptr);
	ASSERT_EQ(PostFX->Settings.WeightedBlendables.Array.Num(), 1);
	// The template stores the weight as a float, so it is compared with 0.3f; the double 0.3 would
	// not be equal. The reply above shows the request's double with 17 digits,
	// 0.29999999999999999, which is the same number as 0.3 in JSON.
	EXPECT_EQ(PostFX->Settings.WeightedBlendables.Array[0].Weight, 0.3f);
	EXPECT_EQ(GetPathNameSafe(PostFX->Settings.WeightedBlendables.Array[0].Object), TEXT("/Game/Materials/M_PostProcessTint.M_PostProcessTint"));
	ASSERT_NE(Template<UCameraComponent>(Loaded, TEXT("View")), nullptr);
	// Empty because the tint was added and then removed, and the refused surface material was not
	// added in between.
	EXPECT_TRUE(Template<UCameraComponent>(Loaded, TEXT("View"))->PostProcessSettings.WeightedBlendables.Array.IsEmpty());
}

// Runs one skeletal mesh component through a sequence of changes in which refused operations stand
// between accepted ones. The accepted ones leave it first on ABP_Hero, then on a single animation,
// then on a native class in custom mode, and that last state is read back from the batch, from the
// property listing and from the reloaded Blueprint.
TEST_F(ComponentRenderActionsTest, SetAnimationChecksTheSkeletonBeforeItChangesAnything)
{
	MakeRenderBlueprint();
	USkeleton* HeroSkeleton = LoadObject<USkeleton>(nullptr, TEXT("/Game/Characters/SK_Hero.SK_Hero"));
	ASSERT_NE(HeroSkeleton, nullptr);
	// An animation on the hero's skeleton, and an Animation Blueprint and an animation on an unrelated one.
	auto MakeSequence = [this](const TCHAR* Package, USkeleton* Skeleton) {
		MadePackages.Add(Package);
		// The object takes the short name of its package, so /Game/Tests/AS_HeroIdle holds
		// AS_HeroIdle and the usual asset path finds it. The test does not save these assets, so
		// they have to stay in memory: RF_Standalone keeps them from garbage collection in the
		// editor while nothing refers to them, and RF_Public lets the Blueprint refer to them from
		// another package.
		UAnimSequence* Sequence = NewObject<UAnimSequence>(CreatePackage(Package), FName(*FPackageName::GetShortName(Package)), RF_Public | RF_Standalone);
		Sequence->SetSkeleton(Skeleton);
	};
	MakeSequence(TEXT("/Game/Tests/AS_HeroIdle"), HeroSkeleton);
	MadePackages.Add(TEXT("/Game/Tests/SK_Other"));
	// Made before the sequence and the Animation Blueprint that use it. A second skeleton object,
	// unrelated to SK_Hero, is what the two mismatch rows need.
	USkeleton* Other = NewObject<USkeleton>(CreatePackage(TEXT("/Game/Tests/SK_Other")), TEXT("SK_Other"), RF_Public | RF_Standalone);
	MakeSequence(TEXT("/Game/Tests/AS_OtherIdle"), Other);
	UAnimBlueprint* OtherAnim = Cast<UAnimBlueprint>(MakeBlueprint(TEXT("/Game/Tests/ABP_Other"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass()));
	ASSERT_NE(OtherAnim, nullptr);
	// Without a target skeleton there would be no SK_Other to compare with the mesh's SK_Hero, and
	// the mismatch row would not test what it names.
	OtherAnim->TargetSkeleton = Other;

	// The first two fields, shared by the three expected animation objects below, which differ in
	// mode, class and animation.
	const TCHAR* const Hero = TEXT("\"skeletal_mesh\":\"/Game/Characters/SKM_Hero.SKM_Hero\",\"skeleton\":\"/Game/Characters/SK_Hero.SK_Hero\"");
	// "anim_class_raw" is the name of the generated class, with its _C, while "anim_class" is the
	// path of the Animation Blueprint asset it came from.
	const FString WithClass = FString::Printf(TEXT("{%s,\"animation_mode\":\"AnimationBlueprint\",\"anim_class_raw\":\"ABP_Hero_C\",\"anim_class\":\"/Game/Characters/ABP_Hero.ABP_Hero\"}"), Hero);
	// With the class cleared, "anim_class" is still written but empty, and "anim_class_raw" is
	// left out.
	const FString SingleNode = FString::Printf(TEXT("{%s,\"animation_mode\":\"AnimationSingleNode\",\"anim_class\":\"\",\"anim_to_play\":\"/Game/Tests/AS_HeroIdle.AS_HeroIdle\"}"), Hero);
	// A native class has no asset behind it, so "anim_class" is its /Script path. The animation is
	// the one set by the earlier single-node operation; choosing a class and a mode does not clear
	// it.
	const FString Custom = FString::Printf(TEXT("{%s,\"animation_mode\":\"AnimationCustomMode\",\"anim_class_raw\":\"AnimInstance\",\"anim_class\":\"/Script/Engine.AnimInstance\",\"anim_to_play\":\"/Game/Tests/AS_HeroIdle.AS_HeroIdle\"}"), Hero);
	const FString Set = TEXT("{\"action\":\"set_animation\",\"success\":true,\"component\":\"Body\",\"template_source\":\"scs\",\"animation\":");
	// Owns the texts that the rows below point into, so it has to be declared before the table and
	// live as long as it. The last entry has "body" in lower case because the reply repeats the
	// name as the request wrote it.
	const FString Results[] = {Set + WithClass + TEXT("}"), Set + SingleNode + TEXT("}"), Set + Custom + TEXT("}"),
		TEXT("{\"action\":\"get_animation\",\"success\":true,\"component\":\"body\",\"template_source\":\"scs\",\"animation\":") + Custom + TEXT("}")};
	// A class or an animation brings its own mode with it: ABP_Hero gives AnimationBlueprint, and
	// AS_HeroIdle gives AnimationSingleNode. An explicit mode is applied after that, which is why
	// the native class ends in AnimationCustomMode. Empty text and null differ: an empty mode is a
	// bad value, while a null class counts as not given, so that row has nothing to set.
	const FOperationCase Cases[] = {
		{"an Animation Blueprint by its asset path", TEXT("{\"action\": \"set_animation\", \"name\": \"Body\", \"anim_class\": \"/Game/Characters/ABP_Hero\"}"), *Results[0]},
		{"an Animation Blueprint for another skeleton",
			TEXT("{\"action\": \"set_animation\", \"name\": \"Body\", \"anim_class\": \"/Game/Tests/ABP_Other.ABP_Other\", \"anim_to_play\": \"None\"}"),
			TEXT("{\"action\":\"set_animation\",\"success\":false,\"error_code\":\"SKELETON_MISMATCH\",\"error\":\"Skeleton mismatch: Animation Blueprint '/Game/Tests/ABP_Other.ABP_Other' targets skeleton 'SK_Other' but component 'Body' uses skeleton 'SK_Hero'. Pick an Animation Blueprint built for the compatible skeleton.\"}")},
		{"None clears the class; an animation switches to single node",
			TEXT("{\"action\": \"set_animation\", \"name\": \"Body\", \"anim_class\": \"none\", \"anim_to_play\": \"/Game/Tests/AS_HeroIdle.AS_HeroIdle\"}"), *Results[1]},
		{"an animation of another skeleton", TEXT("{\"action\": \"set_animation\", \"name\": \"Body\", \"anim_to_play\": \"/Game/Tests/AS_OtherIdle.AS_OtherIdle\"}"),
			TEXT("{\"action\":\"set_animation\",\"success\":false,\"error_code\":\"SKELETON_MISMATCH\",\"error\":\"Skeleton mismatch: asset '/Game/Tests/AS_OtherIdle.AS_OtherIdle' uses skeleton 'SK_Other' but component 'Body' uses skeleton 'SK_Hero'. Pick an animation built for the compatible skeleton.\"}")},
		{"a bad mode after a good class changes nothing",
			TEXT("{\"action\": \"set_animation\", \"name\": \"Body\", \"anim_class\": \"/Game/Characters/ABP_Hero\", \"animation_mode\": \"Sideways\"}"),
			TEXT("{\"action\":\"set_animation\",\"success\":false,\"error_code\":\"INVALID_VALUE\",\"error\":\"Unknown animation_mode 'Sideways' (expected AnimationBlueprint, AnimationSingleNode, or AnimationCustomMode)\"}")},
		{"an empty mode is no mode", TEXT("{\"action\": \"set_animation\", \"name\": \"Body\", \"animation_mode\": \"\"}"),
			TEXT("{\"action\":\"set_animation\",\"success\":false,\"error_code\":\"INVALID_VALUE\",\"error\":\"Unknown animation_mode '' (expected AnimationBlueprint, AnimationSingleNode, or AnimationCustomMode)\"}")},
		{"nothing to set: null is no text", TEXT("{\"action\": \"set_animation\", \"name\": \"Body\", \"anim_class\": null}"),
			TEXT("{\"action\":\"set_animation\",\"success\":false,\"error_code\":\"MISSING_FIELD\",\"error\":\"set_animation needs at least one of: anim_class, animation_mode, anim_to_play\"}")},
		{"a native anim instance class needs no skeleton check; the mode comes after",
			TEXT("{\"action\": \"set_animation\", \"name\": \"Body\", \"anim_class\": \"/Script/Engine.AnimInstance\", \"animation_mode\": \"animationcustommode\"}"), *Results[2]},
		{"read back in the same batch", TEXT("{\"action\": \"get_animation\", \"name\": \"body\"}"),
			*Results[3]},
		{"not an animation class", TEXT("{\"action\": \"set_animation\", \"name\": \"Body\", \"anim_class\": \"/Script/Engine.StaticMeshComponent\"}"),
			TEXT("{\"action\":\"set_animation\",\"success\":false,\"error_code\":\"ANIM_CLASS_NOT_FOUND\",\"error\":\"Could not resolve anim_class '/Script/Engine.StaticMeshComponent' to an Animation Blueprint (pass an ABP asset path like /Game/.../ABP_Hero)\"}")},
		{"no such animation", TEXT("{\"action\": \"set_animation\", \"name\": \"Body\", \"anim_to_play\": \"/Game/Tests/AS_Nowhere\"}"),
			TEXT("{\"action\":\"set_animation\",\"success\":false,\"error_code\":\"ANIM_ASSET_NOT_FOUND\",\"error\":\"Could not load anim_to_play asset '/Game/Tests/AS_Nowhere'\"}")},
		{"a static mesh plays nothing", TEXT("{\"action\": \"get_animation\", \"name\": \"Mesh\"}"),
			TEXT("{\"action\":\"get_animation\",\"success\":false,\"error_code\":\"NOT_SKELETAL_MESH\",\"error\":\"Component 'Mesh' is a StaticMeshComponent, not a SkeletalMeshComponent — it has no animation configuration\"}")},
		{"nor can it be set", TEXT("{\"action\": \"set_animation\", \"name\": \"Mesh\", \"animation_mode\": \"AnimationBlueprint\"}"),
			TEXT("{\"action\":\"set_animation\",\"success\":false,\"error_code\":\"NOT_SKELETAL_MESH\",\"error\":\"Component 'Mesh' is a StaticMeshComponent, not a SkeletalMeshComponent — it has no animation configuration to set\"}")},
		{"unknown component", TEXT("{\"action\": \"get_animation\", \"name\": \"Ghost\"}"),
			TEXT("{\"action\":\"get_animation\",\"success\":false,\"error_code\":\"COMPONENT_NOT_FOUND\",\"error\":\"Component not found: Ghost (searched this Blueprint's components, parent Blueprint components, and native C++ components)\"}")},
		{"no name", TEXT("{\"action\": \"get_animation\"}"),
			TEXT("{\"action\":\"get_animation\",\"success\":false,\"error_code\":\"MISSING_FIELD\",\"error\":\"'name' field is required for get_animation\"}")},
	};
	ExpectResults(RenderPackage, Cases);
	// The property listing of a skeletal mesh carries the same animation object.
	const TSharedRef<FJsonObject> Listing =
		Data("manage_components", FString::Printf(TEXT("{\"blueprint\": \"%s\", \"operations\": [{\"action\": \"get_component_property\", \"name\": \"Body\"}]}"), RenderPackage));
	const TArray<TSharedPtr<FJsonValue>>* Listed = nullptr;
	// The length is tested too, because the first entry is read right after.
	ASSERT_TRUE(Listing->TryGetArrayField(TEXT("results"), Listed) && Listed->Num() == 1);
	const TSharedPtr<FJsonObject>* ListedAnimation = nullptr;
	ASSERT_TRUE((*Listed)[0]->AsObject()->TryGetObjectField(TEXT("animation"), ListedAnimation));
	EXPECT_EQ(ToText(ListedAnimation->ToSharedRef()), Custom);

	// Still the last accepted state. The rows after it in the batch, an unsuitable class and an
	// unknown animation among them, were refused and must not have changed the template.
	USkeletalMeshComponent* Body = Template<USkeletalMeshComponent>(Reload(RenderPackage, RenderObject), TEXT("Body"));
	ASSERT_NE(Body, nullptr);
	EXPECT_EQ(Body->GetAnimationMode(), EAnimationMode::AnimationCustomMode);
	// AnimClass is a class wrapper, so Get is needed to compare the UClass it holds.
	EXPECT_EQ(Body->AnimClass.Get(), UAnimInstance::StaticClass());
	EXPECT_EQ(GetPathNameSafe(Body->AnimationData.AnimToPlay), TEXT("/Game/Tests/AS_HeroIdle.AS_HeroIdle"));
}

// A plain child of Character, whose mesh component comes from the native class and has no node in
// the construction script. The change therefore lands on the component inside the class default
// object, and the reply says "native" as its source.
TEST_F(ComponentRenderActionsTest, SetAnimationReachesANativeComponentThroughItsPropertyName)
{
	UBlueprint* Pawn = MakeBlueprint(TEXT("/Game/Tests/BP_Walker"), ACharacter::StaticClass());
	ASSERT_NE(Pawn, nullptr);
	// With no skeletal mesh there is no skeleton to compare, so the assignment goes through with a
	// warning where a known mismatch would be refused. The reply shows "skeletal_mesh" empty and
	// has no "skeleton" field. Here the class is given by its _C path, and the result is the same
	// as for the asset path used before.
	const FOperationCase Cases[] = {
		{"the native mesh has no skeletal mesh to check against",
			TEXT("{\"action\": \"set_animation\", \"name\": \"Mesh\", \"anim_class\": \"/Game/Characters/ABP_Hero.ABP_Hero_C\"}"),
			TEXT("{\"action\":\"set_animation\",\"success\":true,\"component\":\"Mesh\",\"template_source\":\"native\",\"animation\":{\"skeletal_mesh\":\"\",\"animation_mode\":\"AnimationBlueprint\",\"anim_class_raw\":\"ABP_Hero_C\",\"anim_class\":\"/Game/Characters/ABP_Hero.ABP_Hero\"},\"warnings\":[\"Component 'Mesh' has no SkeletalMesh set, so skeleton compatibility could not be verified. The animation assignment was applied anyway; set the mesh to confirm it matches.\"]}")},
	};
	ExpectResults(TEXT("/Game/Tests/BP_Walker"), Cases);

	// The batch compiled the Blueprint: the class default object it rebuilt still plays the class.
	const FOperationCase After[] = {
		{"after the compile", TEXT("{\"action\": \"get_animation\", \"name\": \"CharacterMesh0\"}"),
			TEXT("{\"action\":\"get_animation\",\"success\":true,\"component\":\"CharacterMesh0\",\"template_source\":\"native\",\"animation\":{\"skeletal_mesh\":\"\",\"animation_mode\":\"AnimationBlueprint\",\"anim_class_raw\":\"ABP_Hero_C\",\"anim_class\":\"/Game/Characters/ABP_Hero.ABP_Hero\"}}")},
	};
	// Asks by the subobject name CharacterMesh0 this time, while the change was made through the
	// property name Mesh. Both must lead to the same component, and the reply has the settings
	// without the warning, which belongs to setting alone.
	ExpectResults(TEXT("/Game/Tests/BP_Walker"), After);
}

// Changes three components the child did not declare and checks where each change was kept: that
// of the parent Blueprint's camera in the child's override handler, those of the native capsule
// and mesh in the child's class default object. The parent Blueprint and the native class must
// stay as they were.
TEST_F(ComponentRenderActionsTest, AChildBlueprintChangesItsOwnTemplatesOfInheritedAndNativeComponents)
{
	UBlueprint* Hero = LoadSample(TEXT("/Game/Blueprints/BP_Hero.BP_Hero"));
	ASSERT_TRUE(Hero && Hero->GeneratedClass);
	MakeBlueprint(TEXT("/Game/Tests/BP_HeroChild"), Hero->GeneratedClass);
	// The second row reaches the capsule by its subobject name and the third the mesh by its
	// property name. The third gives no index, and the reply shows that slot 0 is the default.
	const FOperationCase Cases[] = {
		{"the parent Blueprint's camera, through an override", TEXT("{\"action\": \"set_post_process_material\", \"name\": \"FollowCamera\", \"material\": \"/Game/Materials/M_PostProcessTint\", \"weight\": 0.5}"),
			TEXT("{\"action\":\"set_post_process_material\",\"success\":true,\"component\":\"FollowCamera\",\"material\":\"/Game/Materials/M_PostProcessTint.M_PostProcessTint\",\"settings_property\":\"PostProcessSettings\",\"template_source\":\"inherited_blueprint\",\"weight\":0.5,\"blendable_count\":1}")},
		{"the native capsule by its subobject name", TEXT("{\"action\": \"set_collision\", \"name\": \"CollisionCylinder\", \"profile\": \"OverlapAllDynamic\"}"),
			TEXT("{\"action\":\"set_collision\",\"success\":true,\"component\":\"CollisionCylinder\",\"applied\":\"profile=OverlapAllDynamic\"}")},
		{"the native mesh by the property holding it", TEXT("{\"action\": \"set_material\", \"name\": \"Mesh\", \"material\": \"/Game/Materials/M_Rock\"}"),
			TEXT("{\"action\":\"set_material\",\"success\":true,\"component\":\"Mesh\",\"index\":0,\"material\":\"/Game/Materials/M_Rock.M_Rock\"}")},
	};
	ExpectResults(TEXT("/Game/Tests/BP_HeroChild"), Cases);

	// The parent is unloaded as well, so that the check of its camera reads the saved file and not
	// the copy in memory. Loading the child brings the parent back, and Hero must not be used from
	// here on.
	UnloadTestPackage(TEXT("/Game/Blueprints/BP_Hero"));
	UBlueprint* Child = Reload(TEXT("/Game/Tests/BP_HeroChild"), TEXT("/Game/Tests/BP_HeroChild.BP_HeroChild"));
	ASSERT_TRUE(Child && Child->GeneratedClass);
	// Taken from the reloaded child's parent class, since the pointer loaded at the start belongs
	// to the unloaded package.
	UBlueprint* Parent = Cast<UBlueprint>(Child->ParentClass->ClassGeneratedBy);
	ASSERT_NE(Parent, nullptr);
	USCS_Node* CameraNode = Parent->SimpleConstructionScript->FindSCSNode(TEXT("FollowCamera"));
	ASSERT_NE(CameraNode, nullptr);
	EXPECT_TRUE(Cast<UCameraComponent>(CameraNode->ComponentTemplate)->PostProcessSettings.WeightedBlendables.Array.IsEmpty()) << "the parent's template is untouched";
	// False means that no handler is created when there is none. Null here would tell that the
	// child was saved without any override, where true would hide that behind an empty handler.
	UInheritableComponentHandler* Overrides = Child->GetInheritableComponentHandler(false);
	ASSERT_NE(Overrides, nullptr);
	// The override lies in the child but is found by a key made from the parent's node, so the
	// node has to be the one of the reloaded parent. The template it gives is a separate object
	// from the node's own, checked above to have no blendables.
	const UCameraComponent* Camera = Cast<UCameraComponent>(Overrides->GetOverridenComponentTemplate(FComponentKey(CameraNode)));
	ASSERT_NE(Camera, nullptr);
	ASSERT_EQ(Camera->PostProcessSettings.WeightedBlendables.Array.Num(), 1);
	EXPECT_EQ(Camera->PostProcessSettings.WeightedBlendables.Array[0].Weight, 0.5f);

	// Native components have no construction-script node and so no entry in the override handler.
	// Their changed values are read from the components of the child's own class default object,
	// after the reload.
	const ACharacter* Defaults = Cast<ACharacter>(Child->GeneratedClass->GetDefaultObject());
	ASSERT_NE(Defaults, nullptr);
	EXPECT_EQ(Defaults->GetCapsuleComponent()->GetCollisionProfileName(), FName(TEXT("OverlapAllDynamic")));
	EXPECT_EQ(GetPathNameSafe(Defaults->GetMesh()->GetMaterial(0)), TEXT("/Game/Materials/M_Rock.M_Rock"));
	// Character's default object is shared by everything derived from it in the process, so a
	// change that landed there would reach far beyond this child.
	EXPECT_EQ(GetDefault<ACharacter>()->GetCapsuleComponent()->GetCollisionProfileName(), FName(TEXT("Pawn"))) << "the native class keeps its own";
}
