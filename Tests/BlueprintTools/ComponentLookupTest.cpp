/*
 * Checks that a component name reaches the right template whether the component is declared by the
 * Blueprint itself, by its parent Blueprint or by the native class. A child of BP_Hero with one
 * component of its own is compiled, then each name in a table is resolved, and both the template
 * pointer and the source label are compared.
 */
#include "BlueprintTools/OrlixAIComponentLookup.h"
#include "Components/SkeletalMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/SCS_Node.h"
#include "Engine/SimpleConstructionScript.h"
#include "GameFramework/Character.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "SampleProjectToolTest.h"
#include "StringPrinters.h"
#include "Templates/Casts.h"

// Component templates of a child of BP_Hero (which declares CameraBoom and its child camera on Character).
using ComponentLookupTest = FSampleProjectToolTest;

TEST_F(ComponentLookupTest, FindsOwnThenAncestorThenNativeComponentsWhateverTheCase)
{
	UBlueprint* Hero = LoadSample(TEXT("/Game/Blueprints/BP_Hero.BP_Hero"));
	ASSERT_TRUE(Hero && Hero->GeneratedClass);
	UBlueprint* Child = MakeBlueprint(TEXT("/Game/Tests/BP_HeroChild"), Hero->GeneratedClass);
	USCS_Node* Extra = Child->SimpleConstructionScript->CreateNode(UStaticMeshComponent::StaticClass(), TEXT("Extra"));
	Child->SimpleConstructionScript->AddNode(Extra);
	// Compiling rebuilds the generated class and its default object, so it has to come before
	// Defaults is read; a pointer taken earlier would lead to the replaced object.
	FKismetEditorUtilities::CompileBlueprint(Child);
	const USCS_Node* Boom = FindSCSNodeByName(Hero->SimpleConstructionScript, TEXT("CameraBoom"));
	ASSERT_NE(Boom, nullptr);
	const ACharacter* Defaults = Cast<ACharacter>(Child->GeneratedClass->GetDefaultObject());
	ASSERT_NE(Defaults, nullptr);

	const struct
	{
		const TCHAR* Name;
		const UActorComponent* Expected;
		const TCHAR* Source;
		const TCHAR* Reason;
	} Cases[] = {
		{TEXT("Extra"), Extra->ComponentTemplate, TEXT("scs"), TEXT("the Blueprint's own node")},
		{TEXT("eXTRA"), Extra->ComponentTemplate, TEXT("scs"), TEXT("names match whatever their case")},
		{TEXT("CameraBoom"), Boom->ComponentTemplate, TEXT("inherited_blueprint"), TEXT("a parent Blueprint's node, its own template when read")},
		{TEXT("cameraboom"), Boom->ComponentTemplate, TEXT("inherited_blueprint"), TEXT("a parent Blueprint's node in another case")},
		{TEXT("CharacterMesh0"), Defaults->GetMesh(), TEXT("native"), TEXT("a native component by its subobject name")},
		{TEXT("mesh"), Defaults->GetMesh(), TEXT("native"), TEXT("a native component by the property holding it")},
		{TEXT("Nothing"), nullptr, TEXT(""), TEXT("no component of that name")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		// Starts with a wrong value so that the "Nothing" case proves a failed lookup empties the
		// label and does not just leave it alone.
		FString Source = TEXT("stale");
		// With false, CameraBoom yields the very template of the parent's node, not an override
		// held by the child.
		EXPECT_EQ(ResolveComponentTemplate(Child, Case.Name, Source, false), Case.Expected);
		EXPECT_EQ(Source, Case.Source);
	}
	EXPECT_EQ(FindSCSNodeByName(Child->SimpleConstructionScript, TEXT("CameraBoom")), nullptr) << "only the given script is searched";
	EXPECT_EQ(FindSCSNodeByName(nullptr, TEXT("Extra")), nullptr);
}
