/*
 * Sends manage_components batches to the server and compares the JSON replies as exact text, then
 * checks what really happened in the live objects, the file times and the packages loaded again
 * from disk. The larger tests join a table of cases into one batch, so the order of the cases is
 * part of the test: a later operation works on what the earlier ones left. Other tests make a
 * child of the hero Blueprint and edit parent and child in turn, to see which values become the
 * child's own overrides and which keep coming from the parent. Pointers into a Blueprint hold only
 * until its package is unloaded, so checks on saved state start from a freshly loaded object.
 */
#include "BlueprintTools/OrlixAIComponentLookup.h"
#include "Components/SkeletalMeshComponent.h"
#include "Editor.h"
#include "Editor/TransBuffer.h"
#include "Engine/Blueprint.h"
#include "Engine/InheritableComponentHandler.h"
#include "Engine/SCS_Node.h"
#include "Engine/SimpleConstructionScript.h"
#include "GameFramework/Character.h"
#include "GameFramework/SpringArmComponent.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "Misc/PackageName.h"
#include "SampleProjectToolTest.h"
#include "StringPrinters.h"
#include "UObject/UnrealType.h"

// manage_components on a copy of the sample project (BP_Hero: CameraBoom with FollowCamera under it, on Character),
// through the real tool server with its token; results are checked in the files read back.
namespace
{
	// Default target of Batch and Results. It is a package path without an object name, the form
	// that FileTime and Reload expect.
	const TCHAR* const ComponentsHeroPath = TEXT("/Game/Blueprints/BP_Hero");
	// Has no file until MakeHeroChild has run, so a test must call that before it sends a batch
	// here.
	const TCHAR* const ChildPath = TEXT("/Game/Tests/BP_HeroChild");

	// Adds no state of its own to the base fixture. What one step of a test passes to the next is
	// the Blueprints in memory and the package files of the project copy.
	class ManageComponentsTest : public FSampleProjectToolTest
	{
	protected:
		/** The batch reply data of operations (a JSON array text) on Blueprint. */
		TSharedRef<FJsonObject> Batch(const FString& Operations, const TCHAR* Blueprint = ComponentsHeroPath) const
		{
			// Operations goes in unquoted and must therefore be complete JSON, brackets included.
			// Blueprint is placed between quotes without escaping, so it has to be a plain path or
			// name.
			return Data("manage_components", FString::Printf(TEXT("{\"blueprint\": \"%s\", \"operations\": %s}"), Blueprint, *Operations));
		}

		/** The results of a batch, each as condensed JSON text. */
		TArray<FString> Results(const FString& Operations, const TCHAR* Blueprint = ComponentsHeroPath) const
		{
			// Keeps the order of the reply's results array. The table tests count on that when
			// they match the reply at an index with the case at the same index.
			TArray<FString> Out;
			const TSharedRef<FJsonObject> Reply = Batch(Operations, Blueprint);
			for (const TSharedPtr<FJsonValue>& Value : Reply->GetArrayField(TEXT("results")))
			{
				// The whole object is turned into text, so a comparison covers the presence and
				// the order of the fields as well as their values. A field added to a reply breaks
				// the expected texts on purpose. A result has to be a JSON object, as ToSharedRef
				// needs a valid pointer.
				Out.Add(ToText(Value->AsObject().ToSharedRef()));
			}
			return Out;
		}

		// Reads the write time on disk, which shows a save even when the content stays the same. A
		// missing file gives the minimum date, so two readings say something only about a file
		// that exists.
		FDateTime FileTime(const TCHAR* Package) const { return IFileManager::Get().GetTimeStamp(*Project.PackageFile(Package)); }

		/** The Blueprint as its saved file has it. */
		static UBlueprint* Reload(const TCHAR* Package)
		{
			// LoadObject returns an object that is already in memory, so without the unload the
			// checks would look at the edited Blueprint and not at its file. Pointers taken from
			// the package before this call must not be used after it.
			UnloadTestPackage(Package);
			const FString Name = FPackageName::GetShortName(Package);
			// Builds the object path from the package path: "/Game/Tests/BP_HeroChild" becomes
			// "/Game/Tests/BP_HeroChild.BP_HeroChild".
			return LoadObject<UBlueprint>(nullptr, *(FString(Package) + TEXT(".") + Name));
		}

		/** A child of BP_Hero with a saved file. */
		UBlueprint* MakeHeroChild()
		{
			// The hero must be loaded first because its generated class is the parent class of the
			// new Blueprint. If the hero does not load or the child cannot be made, the result is
			// null, which the tests assert on before they go on.
			UBlueprint* Hero = LoadSample(TEXT("/Game/Blueprints/BP_Hero.BP_Hero"));
			UBlueprint* Child = Hero ? MakeBlueprint(ChildPath, Hero->GeneratedClass) : nullptr;
			if (Child)
			{
				// Compiled before the save, so that the file holds the compiled state the tool
				// will start from.
				FKismetEditorUtilities::CompileBlueprint(Child);
				SaveTestAsset(Child);
			}
			return Child;
		}

		/** "Parent/Child" paths of every node of the script, parents before children. */
		static TArray<FString> TreePaths(const UBlueprint* Blueprint)
		{
			TArray<FString> Paths;
			// Declared as a TFunction and not as auto because the lambda calls itself by name. It
			// captures Paths and itself by reference, which is fine as it does not outlive this
			// call.
			TFunction<void(const USCS_Node*, const FString&)> Walk = [&](const USCS_Node* Node, const FString& Prefix) {
				const FString Path = Prefix + Node->GetVariableName().ToString();
				// The class name goes into the entry but not into the prefix handed down. Lamp at
				// the root gives "Lamp:PointLightComponent", and its child gets the prefix "Lamp/"
				// and gives "Lamp/Orphan:SceneComponent".
				Paths.Add(Path + TEXT(":") + Node->ComponentClass->GetName());
				for (const USCS_Node* Child : Node->GetChildNodes())
				{
					Walk(Child, Path + TEXT("/"));
				}
			};
			// Walks the nodes of this Blueprint's own script, so components a child Blueprint
			// inherits do not show up. The Blueprint must have a construction script, which one
			// derived from plain UObject lacks.
			for (const USCS_Node* Root : Blueprint->SimpleConstructionScript->GetRootNodes())
			{
				Walk(Root, TEXT(""));
			}
			return Paths;
		}

		// Exports a property as the engine's text. A property the class does not have gives an
		// empty string, so a comparison with a real value fails cleanly instead of crashing.
		// Object itself must not be null.
		static FString ValueOf(const UObject* Object, const TCHAR* PropertyName)
		{
			const FProperty* Property = Object->GetClass()->FindPropertyByName(PropertyName);
			FString Value;
			if (Property)
			{
				// With no default value to compare against, a struct is written out in full: a
				// location with nothing but Z set still reads
				// (X=0.000000,Y=0.000000,Z=-90.000000).
				Property->ExportTextItem_Direct(Value, Property->ContainerPtrToValuePtr<void>(Object), nullptr, nullptr, 0);
			}
			return Value;
		}
	};
}

// Covers failures of the request as a whole, as opposed to failures of single operations, which
// are reported inside the results array of a reply that succeeds.
TEST_F(ManageComponentsTest, BadRequestsAreRefusedBeforeAnythingChanges)
{
	// A Blueprint on plain UObject has no construction script, which the NO_SCS case needs. The
	// assertion below makes sure of it, so that the case cannot fail for another reason.
	UBlueprint* Plain = MakeBlueprint(TEXT("/Game/Tests/BP_Plain"), UObject::StaticClass());
	ASSERT_TRUE(Plain && !Plain->SimpleConstructionScript);
	const FDateTime Before = FileTime(ComponentsHeroPath);
	// The order of the checks shows in what the bodies leave out: the BP_Nowhere case has no
	// operations either, yet the missing Blueprint is what gets reported.
	const struct
	{
		const TCHAR* Body;
		const TCHAR* Code;
		const TCHAR* Message;
	} Cases[] = {
		{TEXT("not json"), TEXT("INVALID_JSON"), TEXT("Request body must be valid JSON")},
		{TEXT("{\"blueprint\": \"\", \"operations\": []}"), TEXT("MISSING_FIELD"), TEXT("'blueprint' field is required and must be a non-empty string")},
		{TEXT("{\"blueprint\": \"BP_Nowhere\"}"), TEXT("BLUEPRINT_NOT_FOUND"), TEXT("Blueprint not found: BP_Nowhere")},
		// The construction-script check comes before the operations check.
		{TEXT("{\"blueprint\": \"/Game/Tests/BP_Plain\"}"), TEXT("NO_SCS"), TEXT("Blueprint does not have a SimpleConstructionScript (not an Actor-based Blueprint)")},
		{TEXT("{\"blueprint\": \"BP_Hero\", \"operations\": \"add_component\"}"), TEXT("MISSING_FIELD"), TEXT("'operations' array is required")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Body));
		// A refused request carries error_code and message at its top level, while a failed
		// operation in a batch uses the field name error for its text.
		const TSharedRef<FJsonObject> Failure = Error("manage_components", Case.Body);
		EXPECT_EQ(Failure->GetStringField(TEXT("error_code")), Case.Code);
		EXPECT_EQ(Failure->GetStringField(TEXT("message")), Case.Message);
	}
	EXPECT_EQ(FileTime(ComponentsHeroPath), Before);
	// The count covers the whole test so far, so making BP_Plain must not have left an undo step
	// either.
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), 0) << "no undo step was opened";
}

// The rule under test goes by the kind of action and not by its outcome: a batch with a failed
// add, or with an action nobody knows, is still saved, while a batch of reads leaves the file
// alone.
TEST_F(ManageComponentsTest, OnlyBatchesThatMayChangeTheBlueprintAreCompiledAndSaved)
{
	// The first case also shows that actions and component names match whatever their case, and
	// that the reply repeats them as the caller wrote them: "GET_COMPONENT_PROPERTY" and
	// "cameraboom" come back unchanged.
	const struct
	{
		const char* Reason;
		const TCHAR* Operations;
		const TCHAR* ExpectedResults;
		// Whether the package file must have a new write time after the batch.
		bool bSaved;
	} Cases[] = {
		{"reads alone change nothing", TEXT("[{\"action\": \"GET_COMPONENT_PROPERTY\", \"name\": \"cameraboom\", \"property\": \"TargetArmLength\"}]"),
			TEXT("{\"action\":\"GET_COMPONENT_PROPERTY\",\"success\":true,\"component\":\"cameraboom\",\"property\":\"TargetArmLength\",\"type\":\"float\","
				 "\"value\":\"400.000000\",\"template_source\":\"scs\"}"),
			false},
		{"an unknown action names the valid ones in the callers' order, and compiles and saves", TEXT("[{\"action\": \"paint\"}]"),
			TEXT("{\"action\":\"paint\",\"success\":false,\"error_code\":\"UNKNOWN_ACTION\",\"error\":\"Unknown action: paint\",\"suggestions\":[\"Valid actions: "
				 "add_component, remove_component, set_component_property, get_component_property, get_animation, set_animation, reparent_component, set_collision, "
				 "set_material, set_post_process_material\"]}"),
			true},
		{"a failed add_component still compiles and saves", TEXT("[{\"action\": \"add_component\", \"class\": \"UStaticMeshComponent\"}]"),
			TEXT("{\"action\":\"add_component\",\"success\":false,\"error_code\":\"COMPONENT_CLASS_NOT_FOUND\",\"error\":\"Component class not found: UStaticMeshComponent\","
				 "\"suggestions\":[\"Use short names like 'StaticMeshComponent', 'BoxCollision', 'PointLightComponent', or full path '/Script/Engine.UStaticMeshComponent'\"]}"),
			true},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		// Read anew for every case, because the case before may have saved the file. The wait has
		// to stand between this reading and the batch, or a save within the same second would look
		// like no save.
		const FDateTime Before = FileTime(ComponentsHeroPath);
		FPlatformProcess::Sleep(1.1f); // file times have a resolution of one second
		EXPECT_EQ(FString::Join(Results(Case.Operations), TEXT("\n")), Case.ExpectedResults);
		EXPECT_EQ(FileTime(ComponentsHeroPath) != Before, Case.bSaved);
	}
}

// All the cases run as one batch on one tree, so moving or removing a case changes what the later
// ones expect. Example: "under a grandchild" works because Lamp was put under FollowCamera, itself
// under CameraBoom, a few operations earlier.
TEST_F(ManageComponentsTest, TreeOperationsSurviveSaveAndReload)
{
	// A failed operation does not stop the batch, and it may still leave a change behind: moving
	// FollowCamera under "Nope" reports COMPONENT_NOT_FOUND, yet the node ends up at the root. The
	// removal case further down depends on that, as it then promotes Lamp to the root.
	const struct
	{
		const char* Reason;
		const TCHAR* Operation;
		const TCHAR* Expected;
	} Cases[] = {
		{"a short class name without a name: the engine names it", TEXT("{\"action\": \"add_component\", \"class\": \"StaticMeshComponent\"}"),
			TEXT("{\"action\":\"add_component\",\"success\":true,\"component\":\"StaticMesh0\",\"class\":\"StaticMeshComponent\"}")},
		{"a full class path, named, under a parent found whatever its case",
			TEXT("{\"action\": \"add_component\", \"class\": \"/Script/Engine.PointLightComponent\", \"name\": \"Lamp\", \"parent\": \"followcamera\"}"),
			TEXT("{\"action\":\"add_component\",\"success\":true,\"component\":\"Lamp\",\"class\":\"PointLightComponent\"}")},
		{"a name an earlier add of the same run took, whatever its case",
			TEXT("{\"action\": \"add_component\", \"class\": \"SceneComponent\", \"name\": \"lamp\"}"),
			TEXT("{\"action\":\"add_component\",\"success\":false,\"error_code\":\"INVALID_NAME\",\"error\":\"Invalid component name 'lamp': \\\"lamp\\\" is in use by another variable or function!\"}")},
		{"a class that is no component", TEXT("{\"action\": \"add_component\", \"class\": \"Actor\"}"),
			TEXT("{\"action\":\"add_component\",\"success\":false,\"error_code\":\"NOT_A_COMPONENT_CLASS\",\"error\":\"Class 'Actor' is not a component class (must inherit from UActorComponent)\"}")},
		{"an abstract component class has no template to make", TEXT("{\"action\": \"add_component\", \"class\": \"LightComponent\"}"),
			TEXT("{\"action\":\"add_component\",\"success\":false,\"error_code\":\"CREATE_FAILED\",\"error\":\"Failed to create SCS node for class 'LightComponent'\"}")},
		{"a name the validator refuses never becomes a member", TEXT("{\"action\": \"add_component\", \"class\": \"SceneComponent\", \"name\": \"Bad.Name\"}"),
			TEXT("{\"action\":\"add_component\",\"success\":false,\"error_code\":\"INVALID_NAME\",\"error\":\"Invalid component name 'Bad.Name': Name cannot contain any of these characters: \\\"',/.:|&!~\\n\\r\\t@#(){}[]=;^%$`\"}")},
		{"a name a member has already", TEXT("{\"action\": \"add_component\", \"class\": \"SceneComponent\", \"name\": \"Health\"}"),
			TEXT("{\"action\":\"add_component\",\"success\":false,\"error_code\":\"INVALID_NAME\",\"error\":\"Invalid component name 'Health': \\\"Health\\\" is in use by another variable or function!\"}")},
		{"a missing parent makes no node", TEXT("{\"action\": \"add_component\", \"class\": \"SceneComponent\", \"name\": \"Orphan\", \"parent\": \"Nope\"}"),
			TEXT("{\"action\":\"add_component\",\"success\":false,\"error_code\":\"COMPONENT_NOT_FOUND\",\"error\":\"Parent component not found: Nope\"}")},
		{"no class", TEXT("{\"action\": \"add_component\", \"name\": \"X\"}"),
			TEXT("{\"action\":\"add_component\",\"success\":false,\"error_code\":\"MISSING_FIELD\",\"error\":\"'class' field is required for add_component\"}")},
		{"under itself", TEXT("{\"action\": \"reparent_component\", \"name\": \"CameraBoom\", \"new_parent\": \"CameraBoom\"}"),
			TEXT("{\"action\":\"reparent_component\",\"success\":false,\"error_code\":\"INVALID_PARENT\",\"error\":\"Cannot move 'CameraBoom' under itself or one of its own children\"}")},
		{"under a grandchild", TEXT("{\"action\": \"reparent_component\", \"name\": \"CameraBoom\", \"new_parent\": \"Lamp\"}"),
			TEXT("{\"action\":\"reparent_component\",\"success\":false,\"error_code\":\"INVALID_PARENT\",\"error\":\"Cannot move 'CameraBoom' under itself or one of its own children\"}")},
		{"a root moves under another node", TEXT("{\"action\": \"reparent_component\", \"name\": \"StaticMesh0\", \"new_parent\": \"Lamp\"}"),
			TEXT("{\"action\":\"reparent_component\",\"success\":true,\"component\":\"StaticMesh0\",\"new_parent\":\"Lamp\"}")},
		{"a missing new parent leaves the node at the root and fails", TEXT("{\"action\": \"reparent_component\", \"name\": \"FollowCamera\", \"new_parent\": \"Nope\"}"),
			TEXT("{\"action\":\"reparent_component\",\"success\":false,\"error_code\":\"COMPONENT_NOT_FOUND\",\"error\":\"New parent component not found: Nope (node re-added as root)\"}")},
		{"inherited and native components are out of reach of the tree actions", TEXT("{\"action\": \"remove_component\", \"name\": \"CharacterMesh0\"}"),
			TEXT("{\"action\":\"remove_component\",\"success\":false,\"error_code\":\"COMPONENT_NOT_FOUND\",\"error\":\"Component not found: CharacterMesh0\"}")},
		{"removing a node promotes its children", TEXT("{\"action\": \"remove_component\", \"name\": \"followcamera\"}"),
			TEXT("{\"action\":\"remove_component\",\"success\":true,\"component\":\"followcamera\"}")},
		{"without a new parent the node becomes a root", TEXT("{\"action\": \"reparent_component\", \"name\": \"StaticMesh0\"}"),
			TEXT("{\"action\":\"reparent_component\",\"success\":true,\"component\":\"StaticMesh0\",\"new_parent\":\"(root)\"}")},
		{"the name of a removed component: its template is still there, so the engine picks another",
			TEXT("{\"action\": \"add_component\", \"class\": \"SceneComponent\", \"name\": \"FollowCamera\"}"),
			TEXT("{\"action\":\"add_component\",\"success\":true,\"component\":\"FollowCamera0\",\"class\":\"SceneComponent\"}")},
		{"a failed add reserved nothing: the name is still free", TEXT("{\"action\": \"add_component\", \"class\": \"SceneComponent\", \"name\": \"Orphan\", \"parent\": \"Lamp\"}"),
			TEXT("{\"action\":\"add_component\",\"success\":true,\"component\":\"Orphan\",\"class\":\"SceneComponent\"}")},
	};
	FString Operations;
	for (const auto& Case : Cases)
	{
		// The first case finds the string empty and puts "[" in front, later ones put ", ", and
		// the closing bracket is added when the batch is sent. Two cases A and B thus give "[A,
		// B]".
		Operations += (Operations.IsEmpty() ? TEXT("[") : TEXT(", ")) + FString(Case.Operation);
	}
	const TArray<FString> Replies = Results(Operations + TEXT("]"));
	// Has to stop the test on a mismatch, because the loop below uses an index into Replies to
	// read Cases.
	ASSERT_EQ(Replies.Num(), UE_ARRAY_COUNT(Cases));
	for (int32 Index = 0; Index < Replies.Num(); ++Index)
	{
		SCOPED_TRACE(Cases[Index].Reason);
		EXPECT_EQ(Replies[Index], Cases[Index].Expected);
	}
	// From here on the tree is the one in the file, so the checks prove that the final state was
	// saved and not just reached in memory.
	const UBlueprint* Saved = Reload(ComponentsHeroPath);
	ASSERT_NE(Saved, nullptr);
	// FollowCamera went to the root with Lamp (and StaticMesh0 under it); removing it promoted Lamp to the root.
	EXPECT_EQ(FString::Join(TreePaths(Saved), TEXT(" ")),
		TEXT("CameraBoom:SpringArmComponent Lamp:PointLightComponent Lamp/Orphan:SceneComponent StaticMesh0:StaticMeshComponent FollowCamera0:SceneComponent"));
	// The five are CameraBoom, Lamp, Orphan, StaticMesh0 and FollowCamera0. The script keeps this
	// list apart from the parent and child links, so a removed node could linger here while the
	// tree looks right.
	EXPECT_EQ(Saved->SimpleConstructionScript->GetAllNodes().Num(), 5) << "the list of all nodes follows the tree";
	// A component becomes a property of the compiled class, so these checks show that the class
	// was built from the new tree.
	EXPECT_NE(Saved->GeneratedClass->FindPropertyByName(TEXT("Lamp")), nullptr);
	EXPECT_NE(Saved->GeneratedClass->FindPropertyByName(TEXT("Orphan")), nullptr);
	// Would exist if the first, failed add of Orphan had kept a template or a name: the second add
	// would then have been renamed, as FollowCamera was to FollowCamera0.
	EXPECT_EQ(Saved->GeneratedClass->FindPropertyByName(TEXT("Orphan0")), nullptr);
}

// One batch again, with reads placed after the writes they depend on. The refused writes matter to
// the later reads too: TargetArmLength must still be 400 after "far", and the capsule must list no
// modified values after its two negative sizes.
TEST_F(ManageComponentsTest, PropertiesAreWrittenAndReadInTheEnginesTextForm)
{
	// Text that is written need not come back letter for letter, since a read gives the engine's
	// own export: (X=1,Y=2,Z=3) returns with six decimals, and (Boom,Arm) returns with quotes
	// around both names.
	const struct
	{
		const char* Reason;
		const TCHAR* Operation;
		const TCHAR* Expected;
	} Cases[] = {
		{"a vector in its text form", TEXT("{\"action\": \"set_component_property\", \"name\": \"FollowCamera\", \"property\": \"RelativeLocation\", \"value\": \"(X=1,Y=2,Z=3)\"}"),
			TEXT("{\"action\":\"set_component_property\",\"success\":true,\"component\":\"FollowCamera\",\"property\":\"RelativeLocation\",\"template_source\":\"scs\"}")},
		{"a value the import refuses", TEXT("{\"action\": \"set_component_property\", \"name\": \"CameraBoom\", \"property\": \"TargetArmLength\", \"value\": \"far\"}"),
			TEXT("{\"action\":\"set_component_property\",\"success\":false,\"error_code\":\"INVALID_VALUE\",\"error\":\"Failed to parse value 'far' for property 'TargetArmLength'\"}")},
		{"one element of an array", TEXT("{\"action\": \"set_component_property\", \"name\": \"CameraBoom\", \"property\": \"ComponentTags[2]\", \"value\": \"A\"}"),
			TEXT("{\"action\":\"set_component_property\",\"success\":false,\"error_code\":\"ARRAY_INDEX_UNSUPPORTED\",\"error\":\"Reflection can't target one element of "
				 "'ComponentTags' \u2014 indexed property access is not supported\",\"suggestions\":[\"Set the whole array instead: property='ComponentTags', "
				 "value='(elem0,elem1,...)' in UE text format\"]}")},
		{"the whole array", TEXT("{\"action\": \"set_component_property\", \"name\": \"CameraBoom\", \"property\": \"ComponentTags\", \"value\": \"(Boom,Arm)\"}"),
			TEXT("{\"action\":\"set_component_property\",\"success\":true,\"component\":\"CameraBoom\",\"property\":\"ComponentTags\",\"template_source\":\"scs\"}")},
		{"an unknown property", TEXT("{\"action\": \"set_component_property\", \"name\": \"CameraBoom\", \"property\": \"Colour\", \"value\": \"1\"}"),
			TEXT("{\"action\":\"set_component_property\",\"success\":false,\"error_code\":\"PROPERTY_NOT_FOUND\",\"error\":\"Property 'Colour' not found on component "
				 "'CameraBoom' (class: SpringArmComponent)\"}")},
		{"no property", TEXT("{\"action\": \"set_component_property\", \"name\": \"CameraBoom\"}"),
			TEXT("{\"action\":\"set_component_property\",\"success\":false,\"error_code\":\"MISSING_FIELD\",\"error\":\"'name' and 'property' fields are required for "
				 "set_component_property\"}")},
		{"an unknown component", TEXT("{\"action\": \"set_component_property\", \"name\": \"Ghost\", \"property\": \"bVisible\", \"value\": \"False\"}"),
			TEXT("{\"action\":\"set_component_property\",\"success\":false,\"error_code\":\"COMPONENT_NOT_FOUND\",\"error\":\"Component not found: Ghost (searched this "
				 "Blueprint's components, parent Blueprint components, and native C++ components)\"}")},
		{"a native component by the name of the property holding it",
			TEXT("{\"action\": \"set_component_property\", \"name\": \"Mesh\", \"property\": \"RelativeLocation\", \"value\": \"(X=0,Y=0,Z=-90)\"}"),
			TEXT("{\"action\":\"set_component_property\",\"success\":true,\"component\":\"Mesh\",\"property\":\"RelativeLocation\",\"template_source\":\"native\"}")},
		{"a negative capsule half-height, which the component's own hooks would force to its radius",
			TEXT("{\"action\": \"set_component_property\", \"name\": \"CapsuleComponent\", \"property\": \"CapsuleHalfHeight\", \"value\": \"-5\"}"),
			TEXT("{\"action\":\"set_component_property\",\"success\":false,\"error_code\":\"INVALID_VALUE\",\"error\":\"'CapsuleHalfHeight' must be at least 0\"}")},
		{"a negative capsule radius", TEXT("{\"action\": \"set_component_property\", \"name\": \"CapsuleComponent\", \"property\": \"CapsuleRadius\", \"value\": \"-0.5\"}"),
			TEXT("{\"action\":\"set_component_property\",\"success\":false,\"error_code\":\"INVALID_VALUE\",\"error\":\"'CapsuleRadius' must be at least 0\"}")},
		{"reading one property", TEXT("{\"action\": \"get_component_property\", \"name\": \"followcamera\", \"property\": \"RelativeLocation\"}"),
			TEXT("{\"action\":\"get_component_property\",\"success\":true,\"component\":\"followcamera\",\"property\":\"RelativeLocation\",\"type\":\"FVector\","
				 "\"value\":\"(X=1.000000,Y=2.000000,Z=3.000000)\",\"template_source\":\"scs\"}")},
		{"reading an unknown property", TEXT("{\"action\": \"get_component_property\", \"name\": \"CameraBoom\", \"property\": \"Colour\"}"),
			TEXT("{\"action\":\"get_component_property\",\"success\":false,\"error_code\":\"PROPERTY_NOT_FOUND\",\"error\":\"Property 'Colour' not found on component "
				 "'CameraBoom' (class: SpringArmComponent)\",\"suggestions\":[\"Use the C++ property name (e.g. StaticMesh, OverrideMaterials, RelativeLocation, bVisible). "
				 "get_component_property without 'property' lists the template's modified values.\"]}")},
		{"the values that differ from the class defaults, with their types",
			TEXT("{\"action\": \"get_component_property\", \"name\": \"CameraBoom\"}"),
			TEXT("{\"action\":\"get_component_property\",\"success\":true,\"component\":\"CameraBoom\",\"class\":\"SpringArmComponent\",\"template_source\":\"scs\","
				 "\"modified_properties\":[{\"property\":\"TargetArmLength\",\"type\":\"float\",\"value\":\"400.000000\"},"
				 "{\"property\":\"bUsePawnControlRotation\",\"type\":\"bool\",\"value\":\"True\"},"
				 "{\"property\":\"ComponentTags\",\"type\":\"TArray<FName>\",\"value\":\"(\\\"Boom\\\",\\\"Arm\\\")\"}],"
				 "\"note\":\"Only values differing from the component class defaults are listed; pass 'property' to read any specific one (inspect_class on the component "
				 "class lists all names). For skeletal mesh components, the 'animation' object holds mode/anim_class/skeleton.\"}")},
		{"a component whose values are all defaults lists none", TEXT("{\"action\": \"get_component_property\", \"name\": \"CapsuleComponent\"}"),
			TEXT("{\"action\":\"get_component_property\",\"success\":true,\"component\":\"CapsuleComponent\",\"class\":\"CapsuleComponent\",\"template_source\":\"native\","
				 "\"modified_properties\":[],\"note\":\"Only values differing from the component class defaults are listed; pass 'property' to read any specific one "
				 "(inspect_class on the component class lists all names). For skeletal mesh components, the 'animation' object holds mode/anim_class/skeleton.\"}")},
	};
	FString Operations;
	for (const auto& Case : Cases)
	{
		// Same joining as in the tree test: an opening bracket before the first case, commas
		// before the others, the closing bracket at the call.
		Operations += (Operations.IsEmpty() ? TEXT("[") : TEXT(", ")) + FString(Case.Operation);
	}
	const TArray<FString> Replies = Results(Operations + TEXT("]"));
	// Guards the index into Cases in the loop below.
	ASSERT_EQ(Replies.Num(), UE_ARRAY_COUNT(Cases));
	for (int32 Index = 0; Index < Replies.Num(); ++Index)
	{
		SCOPED_TRACE(Cases[Index].Reason);
		EXPECT_EQ(Replies[Index], Cases[Index].Expected);
	}
	// The replies above came from the objects in memory. Loading again shows that the accepted
	// values reached the file.
	UBlueprint* Saved = Reload(ComponentsHeroPath);
	ASSERT_NE(Saved, nullptr);
	EXPECT_EQ(ValueOf(Saved->SimpleConstructionScript->FindSCSNode(TEXT("FollowCamera"))->ComponentTemplate, TEXT("RelativeLocation")),
		TEXT("(X=1.000000,Y=2.000000,Z=3.000000)"));
	// The refused value "far" must not have been saved as zero or as anything else.
	EXPECT_EQ(ValueOf(Saved->SimpleConstructionScript->FindSCSNode(TEXT("CameraBoom"))->ComponentTemplate, TEXT("TargetArmLength")), TEXT("400.000000"));
	FString Source;
	// Looks the component up by its object name, although the batch wrote to it as "Mesh", the
	// property that holds it. Both names have to lead to the same template.
	const UActorComponent* Mesh = ResolveComponentTemplate(Saved, TEXT("CharacterMesh0"), Source, false);
	ASSERT_NE(Mesh, nullptr);
	EXPECT_EQ(ValueOf(Mesh, TEXT("RelativeLocation")), TEXT("(X=0.000000,Y=0.000000,Z=-90.000000)")) << "a native component's value is kept with the Blueprint";
}

// The template of an inherited component belongs to the parent, so a write through the child has
// to go to an override kept in the child. The test follows that override from the first read to
// the saved files.
TEST_F(ManageComponentsTest, AChildBlueprintOverridesAnInheritedComponentWithoutChangingItsParent)
{
	UBlueprint* Child = MakeHeroChild();
	ASSERT_NE(Child, nullptr);
	const TArray<FString> Reads = Results(TEXT("[{\"action\": \"get_component_property\", \"name\": \"CameraBoom\", \"property\": \"TargetArmLength\"}]"), ChildPath);
	EXPECT_EQ(Reads, (TArray<FString>{TEXT("{\"action\":\"get_component_property\",\"success\":true,\"component\":\"CameraBoom\",\"property\":\"TargetArmLength\","
											"\"type\":\"float\",\"value\":\"400.000000\",\"template_source\":\"inherited_blueprint\"}")}));
	// Child is still the object the batch worked on, so this looks at the live Blueprint. An
	// override made by a mere read would be saved with the child and would hide later changes of
	// the parent.
	EXPECT_EQ(Child->GetInheritableComponentHandler(), nullptr) << "reading makes no override";

	// Both operations share a batch, so the read has to see the override that the write just made,
	// before anything is loaded again.
	const TArray<FString> Writes = Results(TEXT("[{\"action\": \"set_component_property\", \"name\": \"CameraBoom\", \"property\": \"TargetArmLength\", \"value\": \"250\"},"
												" {\"action\": \"get_component_property\", \"name\": \"cameraboom\"}]"),
		ChildPath);
	ASSERT_EQ(Writes.Num(), 2);
	EXPECT_EQ(Writes[0], TEXT("{\"action\":\"set_component_property\",\"success\":true,\"component\":\"CameraBoom\",\"property\":\"TargetArmLength\","
							  "\"template_source\":\"inherited_blueprint\"}"));
	// Only a part of the reply is searched for, because a note follows it. The closing bracket
	// right after the arm length is what matters: bUsePawnControlRotation differs from the class
	// default too, but equals the parent's template and so is not listed.
	EXPECT_NE(Writes[1].Find(TEXT("\"template_source\":\"inherited_blueprint\",\"modified_properties\":[{\"property\":\"TargetArmLength\",\"type\":\"float\","
								  "\"value\":\"250.000000\"}]")),
		INDEX_NONE)
		<< "the override lists only what differs from the parent's template: " << TCHAR_TO_UTF8(*Writes[1]);

	// The parent is loaded again before the child, so that the new child refers to this Hero. The
	// checks below compare pointers across the two Blueprints, and these would not match if the
	// parent were replaced afterwards.
	UBlueprint* Hero = Reload(ComponentsHeroPath);
	UBlueprint* SavedChild = Reload(ChildPath);
	ASSERT_TRUE(Hero && SavedChild);
	const USCS_Node* Boom = Hero->SimpleConstructionScript->FindSCSNode(TEXT("CameraBoom"));
	EXPECT_EQ(ValueOf(Boom->ComponentTemplate, TEXT("TargetArmLength")), TEXT("400.000000")) << "the parent's template is unchanged";
	UInheritableComponentHandler* Handler = SavedChild->GetInheritableComponentHandler();
	ASSERT_NE(Handler, nullptr);
	// The key is made from the parent's node, as the child has no node of its own for an inherited
	// component. The child's handler finds its override by that key.
	const UActorComponent* Override = Handler->GetOverridenComponentTemplate(FComponentKey(Boom));
	ASSERT_NE(Override, nullptr);
	EXPECT_EQ(ValueOf(Override, TEXT("TargetArmLength")), TEXT("250.000000"));
	EXPECT_EQ(ValueOf(Override, TEXT("bUsePawnControlRotation")), TEXT("True")) << "what the child did not change comes from the parent's template";
	// The override has the parent's template as its archetype, so that is what its values are
	// measured against and where the unchanged ones come from.
	EXPECT_EQ(Override->GetArchetype(), Boom->ComponentTemplate);
	// The same node gives a different template depending on the class it is asked for: the
	// override for the child's class, its own template for the hero's.
	EXPECT_EQ(Boom->GetActualComponentTemplate(SavedChild->GeneratedClass), Override) << "instances of the child start from the override";
	EXPECT_EQ(Boom->GetActualComponentTemplate(Hero->GeneratedClass), Boom->ComponentTemplate);
}

// The batch mixes new nodes, a move, a write to a new node and an override of an inherited
// component, so that all these kinds of change must end up in the same undo step.
TEST_F(ManageComponentsTest, OneUndoRevertsAWholeBatch)
{
	UBlueprint* Child = MakeHeroChild();
	ASSERT_NE(Child, nullptr);
	Results(TEXT("[{\"action\": \"add_component\", \"class\": \"SceneComponent\", \"name\": \"Pivot\"},"
				 " {\"action\": \"add_component\", \"class\": \"StaticMeshComponent\", \"name\": \"Body\", \"parent\": \"Pivot\"},"
				 " {\"action\": \"reparent_component\", \"name\": \"Body\"},"
				 " {\"action\": \"set_component_property\", \"name\": \"Body\", \"property\": \"bVisible\", \"value\": \"False\"},"
				 " {\"action\": \"set_component_property\", \"name\": \"CameraBoom\", \"property\": \"TargetArmLength\", \"value\": \"250\"}]"),
		ChildPath);
	// Body was added under Pivot and then moved without a new parent, so both stand at the root.
	// CameraBoom is missing here because it belongs to the parent's script.
	ASSERT_EQ(TreePaths(Child), (TArray<FString>{TEXT("Pivot:SceneComponent"), TEXT("Body:StaticMeshComponent")}));
	ASSERT_NE(Child->GetInheritableComponentHandler(), nullptr);
	// Five operations, one entry in the undo queue.
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), 1);
	// The script's look-up by name follows a rename, whatever it looked up before it.
	USimpleConstructionScript* Script = Child->SimpleConstructionScript;
	// This look-up comes before the rename on purpose: a name the script has already found once
	// must not go on leading to the node under its old name.
	USCS_Node* Body = Script->FindSCSNode(TEXT("Body"));
	ASSERT_NE(Body, nullptr);
	Body->SetVariableName(TEXT("Chassis"));
	EXPECT_EQ(Script->FindSCSNode(TEXT("Body")), nullptr);
	EXPECT_EQ(Script->FindSCSNode(TEXT("Chassis")), Body);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Body->ComponentTemplate->GetName())), "Chassis_GEN_VARIABLE") << "the template follows its variable";
	// The old name is put back so that the undo below starts from the state the batch left.
	Body->SetVariableName(TEXT("Body"));
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Body->ComponentTemplate->GetName())), "Body_GEN_VARIABLE");

	// The argument says that the step need not be kept for a redo.
	ASSERT_TRUE(GEditor->UndoTransaction(false));
	EXPECT_TRUE(TreePaths(Child).IsEmpty());
	// Checked besides the tree, since the script holds the list of all nodes separately and the
	// undo has to restore both.
	EXPECT_TRUE(Child->SimpleConstructionScript->GetAllNodes().IsEmpty());
	// There was no handler before the batch, so the undo must take away the handler itself and not
	// merely empty it.
	EXPECT_EQ(Child->GetInheritableComponentHandler(), nullptr);
	EXPECT_EQ(Child->GeneratedClass->FindPropertyByName(TEXT("Pivot")), nullptr) << "the class follows the restored tree";
	// The script's look-up by name follows the undo, whatever it looked up before it.
	EXPECT_EQ(Child->SimpleConstructionScript->FindSCSNode(TEXT("Pivot")), nullptr);
	// Body was found by name earlier in this test, so a remembered result would show up here as a
	// node that is no longer in the tree.
	EXPECT_EQ(Child->SimpleConstructionScript->FindSCSNode(TEXT("Body")), nullptr);
}

// Reads Blueprints that come ready-made with the sample project, so it tests loading an override
// from a file that this test did not write.
TEST_F(ManageComponentsTest, TheSampleChildOfTheHeroLoadsWithItsOverride)
{
	// Neither package is made by the test, so both are put on the fixture's list by hand before
	// they are loaded.
	MadePackages.Append({TEXT("/Game/Blueprints/BP_HeroScout"), TEXT("/Game/Blueprints/BP_GameMode")});
	// The three reads cover three origins of a value: the child's override (600 instead of the
	// hero's 400), a value of the same component that the child took over from its parent, and a
	// component the child added itself, which is reported as "scs".
	const TArray<FString> Reads = Results(TEXT("[{\"action\": \"get_component_property\", \"name\": \"CameraBoom\", \"property\": \"TargetArmLength\"},"
											   " {\"action\": \"get_component_property\", \"name\": \"CameraBoom\", \"property\": \"bUsePawnControlRotation\"},"
											   " {\"action\": \"get_component_property\", \"name\": \"Lantern\", \"property\": \"RelativeLocation\"}]"),
		TEXT("/Game/Blueprints/BP_HeroScout"));
	EXPECT_EQ(FString::Join(Reads, TEXT("\n")), FString::Join(TArray<FString>{
						 TEXT("{\"action\":\"get_component_property\",\"success\":true,\"component\":\"CameraBoom\",\"property\":\"TargetArmLength\",\"type\":\"float\","
							  "\"value\":\"600.000000\",\"template_source\":\"inherited_blueprint\"}"),
						 TEXT("{\"action\":\"get_component_property\",\"success\":true,\"component\":\"CameraBoom\",\"property\":\"bUsePawnControlRotation\",\"type\":\"bool\","
							  "\"value\":\"True\",\"template_source\":\"inherited_blueprint\"}"),
						 TEXT("{\"action\":\"get_component_property\",\"success\":true,\"component\":\"Lantern\",\"property\":\"RelativeLocation\",\"type\":\"FVector\","
							  "\"value\":\"(X=30.000000,Y=0.000000,Z=60.000000)\",\"template_source\":\"scs\"}")}, TEXT("\n")));
	const UBlueprint* GameMode = LoadSample(TEXT("/Game/Blueprints/BP_GameMode.BP_GameMode"));
	ASSERT_TRUE(GameMode && GameMode->GeneratedClass);
	// Values set in a Blueprint's class defaults live on the default object of its generated
	// class, not on the UBlueprint.
	const UObject* Defaults = GameMode->GeneratedClass->GetDefaultObject();
	// A class made by a Blueprint is exported as a BlueprintGeneratedClass with the suffix _C, a
	// native one as a plain Class. Getting both forms back shows that the two kinds of reference
	// were resolved to real classes.
	EXPECT_EQ(ValueOf(Defaults, TEXT("DefaultPawnClass")), TEXT("/Script/Engine.BlueprintGeneratedClass'/Game/Blueprints/BP_Hero.BP_Hero_C'"));
	EXPECT_EQ(ValueOf(Defaults, TEXT("HUDClass")), TEXT("/Script/CoreUObject.Class'/Script/Engine.HUD'"));
}

// An override made before a write is checked would remain after the refusal, and the child would
// then carry a copy nobody asked for. The cases are refused for different reasons: the wrong kind
// of component, or a value that cannot be read or loaded.
TEST_F(ManageComponentsTest, RefusedWritesToAnInheritedComponentLeaveNoOverrideInTheSavedChild)
{
	UBlueprint* Child = MakeHeroChild();
	ASSERT_NE(Child, nullptr);
	const struct
	{
		const char* Why;
		const TCHAR* Operation;
		const TCHAR* Code;
	} Cases[] = {
		{"a camera has no material slots", TEXT(R"({"action": "set_material", "name": "FollowCamera", "material": "/Engine/EngineMaterials/DefaultMaterial"})"),
			TEXT("NOT_PRIMITIVE")},
		{"a spring arm plays no animation", TEXT(R"({"action": "set_animation", "name": "CameraBoom", "animation_mode": "AnimationSingleNode"})"),
			TEXT("NOT_SKELETAL_MESH")},
		{"a value the property cannot read", TEXT(R"({"action": "set_component_property", "name": "CameraBoom", "property": "TargetArmLength", "value": "far"})"),
			TEXT("INVALID_VALUE")},
		{"a spring arm has no collision", TEXT(R"({"action": "set_collision", "name": "CameraBoom", "profile": "Pawn"})"), TEXT("NOT_PRIMITIVE")},
		{"a blendable that does not load", TEXT(R"({"action": "set_post_process_material", "name": "FollowCamera", "material": "/Game/Nowhere/M_None"})"),
			TEXT("INVALID_VALUE")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// One batch for each case, so that the handler can be looked at after every refusal and a
		// stray override can be traced to the operation that made it.
		const TSharedRef<FJsonObject> Reply = Batch(FString::Printf(TEXT("[%s]"), Case.Operation), ChildPath);
		// Hides the fixture's method of the same name inside this loop. It refers to the array
		// inside Reply and is valid as long as Reply lives.
		const TArray<TSharedPtr<FJsonValue>>& Results = Reply->GetArrayField(TEXT("results"));
		ASSERT_EQ(Results.Num(), 1);
		EXPECT_FALSE(Results[0]->AsObject()->GetBoolField(TEXT("success")));
		EXPECT_EQ(Results[0]->AsObject()->GetStringField(TEXT("error_code")), Case.Code);
		EXPECT_EQ(Child->GetInheritableComponentHandler(), nullptr) << "a refused write makes no override";
	}

	// A batch with failed operations may still be saved, so the file is checked as well as the
	// live object.
	UBlueprint* SavedChild = Reload(ChildPath);
	ASSERT_NE(SavedChild, nullptr);
	EXPECT_EQ(SavedChild->GetInheritableComponentHandler(), nullptr) << "the saved child holds no override either";
	FString Source;
	const UActorComponent* Boom = ResolveComponentTemplate(SavedChild, TEXT("CameraBoom"), Source, false);
	ASSERT_NE(Boom, nullptr);
	// The source names where the component comes from and not whether an override exists: it is
	// "inherited_blueprint" here although the child has no handler.
	EXPECT_EQ(Source, TEXT("inherited_blueprint"));
	EXPECT_EQ(ValueOf(Boom, TEXT("TargetArmLength")), TEXT("400.000000")) << "the child still reads its parent's value";
}

// Runs the same two edits in both orders. Child first: the parent still has its old profile when
// the child is saved, so the value differs and is written. Parent first: the two are equal when
// the child is saved, so nothing is written.
TEST_F(ManageComponentsTest, AChildsFileKeepsANativeComponentValueItsParentTookLaterUntilTheChildIsSavedAgain)
{
	// A saved component holds what differs from its archetype, the parent's template, as that template is at the save.
	const TCHAR* const Line = TEXT("CustomProperties ClassDefault CharacterMesh0.BodyInstance=");
	const FString NoCollision = TEXT("[{\"action\": \"set_collision\", \"name\": \"Mesh\", \"profile\": \"NoCollision\"}]");
	const struct
	{
		const char* Why;
		// Whether the batch goes to the child before it goes to the parent.
		bool bChildFirst;
		// Whether the child's file must hold the line once both batches are done.
		bool bLineAfterEdits;
	} Cases[] = {
		{"the child written while its parent still has another profile keeps the value as its own", true, true},
		{"the child written after its parent took the same profile holds nothing of its own", false, false},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// Both packages leave memory before the hero's file is replaced, or the old objects would
		// go on being used.
		UnloadTestPackage(ChildPath);
		UnloadTestPackage(ComponentsHeroPath);
		// The case before saved NoCollision into the hero. With that file left in place, the
		// parent would have the profile from the start and the order of the edits would make no
		// difference.
		std::filesystem::copy_file(ORLIX_SOURCE_DIR "/Samples/DemoProject/Content/Blueprints/BP_Hero.uasset",
			TCHAR_TO_UTF8(*Project.PackageFile(ComponentsHeroPath)), std::filesystem::copy_options::overwrite_existing);
		UBlueprint* Child = MakeHeroChild();
		ASSERT_NE(Child, nullptr);
		for (const TCHAR* Blueprint : Case.bChildFirst ? TArray<const TCHAR*>{ChildPath, ComponentsHeroPath} : TArray<const TCHAR*>{ComponentsHeroPath, ChildPath})
		{
			EXPECT_EQ(Results(NoCollision, Blueprint),
				(TArray<FString>{TEXT("{\"action\":\"set_collision\",\"success\":true,\"component\":\"Mesh\",\"applied\":\"profile=NoCollision\"}")}));
		}
		// The parent is edited last in the first case, and its compile touches the loaded child as
		// well. The child must not be marked as changed by that, nor may its file be rewritten,
		// which the next check would show.
		EXPECT_FALSE(Child->GetOutermost()->IsDirty()) << "compiling the parent leaves its child's package as the child's own save left it";
		EXPECT_EQ(ReadSavedPackageText(ChildPath).Contains(Line, ESearchCase::CaseSensitive), Case.bLineAfterEdits);

		// Drops both, so that the child is next compared with the parent as saved and not with one
		// left in memory.
		UnloadTestPackage(ChildPath);
		UnloadTestPackage(ComponentsHeroPath);
		UBlueprint* SavedChild = Reload(ChildPath);
		ASSERT_NE(SavedChild, nullptr);
		FString Source;
		const UActorComponent* Mesh = ResolveComponentTemplate(SavedChild, TEXT("Mesh"), Source, false);
		ASSERT_NE(Mesh, nullptr);
		// BodyInstance is a struct with many fields, so the profile name is searched for in its
		// text instead of comparing the whole.
		EXPECT_NE(ValueOf(Mesh, TEXT("BodyInstance")).Find(TEXT("CollisionProfileName=\"NoCollision\""), ESearchCase::CaseSensitive), INDEX_NONE);
		// Holds in both cases: once the parent has the profile too, the child's value is the same
		// whether its file states it or not.
		EXPECT_EQ(ValueOf(Mesh, TEXT("BodyInstance")), ValueOf(Mesh->GetArchetype(), TEXT("BodyInstance")));

		// Saving again measures the child against the parent as it is now. In the first case this
		// removes the line that the earlier save had to write, in the second there was none to
		// remove.
		ASSERT_TRUE(SaveTestAsset(SavedChild));
		EXPECT_FALSE(ReadSavedPackageText(ChildPath).Contains(Line, ESearchCase::CaseSensitive)) << "the value equals the reloaded parent's, so it is left out";
		// Loaded once more to show that leaving the line out lost nothing: the profile now comes
		// from the parent's template.
		UBlueprint* ResavedChild = Reload(ChildPath);
		ASSERT_NE(ResavedChild, nullptr);
		const UActorComponent* ResavedMesh = ResolveComponentTemplate(ResavedChild, TEXT("Mesh"), Source, false);
		ASSERT_NE(ResavedMesh, nullptr);
		EXPECT_NE(ValueOf(ResavedMesh, TEXT("BodyInstance")).Find(TEXT("CollisionProfileName=\"NoCollision\""), ESearchCase::CaseSensitive), INDEX_NONE);
	}
}

// The reverse direction of the override test: the child changes one value first, and the parent is
// edited afterwards.
TEST_F(ManageComponentsTest, AnEditOfAParentsTemplateReachesWhatItsChildHadNotChangedBeforeAndAfterAReload)
{
	UBlueprint* Child = MakeHeroChild();
	ASSERT_NE(Child, nullptr);
	// Must come before the parent's batch. The child then has an override of CameraBoom with one
	// changed value, and the parent's new location has to reach that existing override.
	Results(TEXT("[{\"action\": \"set_component_property\", \"name\": \"CameraBoom\", \"property\": \"TargetArmLength\", \"value\": \"250\"}]"), ChildPath);
	// Goes to the hero, the default target. The arm length clashes with the child's 250, while the
	// child has set neither the location nor the mesh's profile.
	const TArray<FString> Writes = Results(TEXT("[{\"action\": \"set_component_property\", \"name\": \"CameraBoom\", \"property\": \"TargetArmLength\", \"value\": \"500\"},"
												" {\"action\": \"set_component_property\", \"name\": \"CameraBoom\", \"property\": \"RelativeLocation\", \"value\": \"(X=1,Y=2,Z=3)\"},"
												" {\"action\": \"set_collision\", \"name\": \"Mesh\", \"profile\": \"NoCollision\"}]"));
	ASSERT_EQ(Writes.Num(), 3);
	for (const FString& Write : Writes)
	{
		EXPECT_NE(Write.Find(TEXT("\"success\":true"), ESearchCase::CaseSensitive), INDEX_NONE) << TCHAR_TO_UTF8(*Write);
	}
	// Run twice with the same expectations, on the live child and on the loaded one. The ASSERT
	// inside returns from the lambda and not from the test, so a failure in the first run does not
	// prevent the second.
	const auto ExpectChildValues = [](UBlueprint* Blueprint, const char* When) {
		SCOPED_TRACE(When);
		FString Source;
		const UActorComponent* Boom = ResolveComponentTemplate(Blueprint, TEXT("CameraBoom"), Source, false);
		const UActorComponent* Mesh = ResolveComponentTemplate(Blueprint, TEXT("Mesh"), Source, false);
		ASSERT_TRUE(Boom && Mesh);
		// 250 and not the parent's 500, although the parent's edit came later.
		EXPECT_EQ(ValueOf(Boom, TEXT("TargetArmLength")), TEXT("250.000000")) << "the child's own value stays";
		EXPECT_EQ(ValueOf(Boom, TEXT("RelativeLocation")), TEXT("(X=1.000000,Y=2.000000,Z=3.000000)")) << "a value the child had not changed follows its parent";
		EXPECT_NE(ValueOf(Mesh, TEXT("BodyInstance")).Find(TEXT("CollisionProfileName=\"NoCollision\""), ESearchCase::CaseSensitive), INDEX_NONE)
			<< "the native component follows its parent too";
	};
	// Child has not been loaded again, so this shows that the parent's edit reached a child that
	// was open in memory.
	ExpectChildValues(Child, "in the editor");
	// Both packages have to go, or the child would be loaded against a parent that never left
	// memory and the hero's file would not be tested.
	UnloadTestPackage(ChildPath);
	UnloadTestPackage(ComponentsHeroPath);
	UBlueprint* SavedChild = Reload(ChildPath);
	ASSERT_NE(SavedChild, nullptr);
	ExpectChildValues(SavedChild, "after a reload");
}
