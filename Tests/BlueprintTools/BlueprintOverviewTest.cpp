/*
 * Builds Blueprints in memory, asks the module's handler for their Markdown overview and compares
 * the text and the counts in the reply. A request goes in as JSON text and comes back as a parsed
 * envelope, from which a test reads "data" after a success or "error" after a failure. The large
 * fixture and the expected page form a pair: variables, graphs and components are listed within
 * their sections in the order the fixture adds them, so a change to one needs the matching change
 * to the other. Smaller tests take a bare actor, an Animation Blueprint of the sample project and
 * a table of bad requests.
 */
#include "Animation/AnimSequence.h"
#include "BlueprintTools/OrlixAISkinnedMeshAnimation.h"
#include "Components/SceneComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "EdGraphSchema_K2.h"
#include "Engine/SCS_Node.h"
#include "Engine/SimpleConstructionScript.h"
#include "Engine/SkeletalMesh.h"
#include "GameFramework/Character.h"
#include "GameFramework/SpringArmComponent.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_FunctionEntry.h"
#include "K2Node_FunctionResult.h"
#include "K2Node_Tunnel.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "SampleProjectToolTest.h"
#include "StringPrinters.h"

// The Markdown overview of a Blueprint, through the agent's in-process call (it has no route).
namespace
{
	// The static helpers mostly return the object they made or found, so that the fixture builder
	// can go on to add pins, flags or child nodes to it.
	class BlueprintOverviewTest : public FSampleProjectToolTest
	{
	protected:
		/** The reply envelope of the overview for Args (JSON text). */
		TSharedRef<FJsonObject> Overview(const FString& Args) const
		{
			// Stays null when Args is no JSON object, and the parse result is not checked, so a
			// case has to pass well-formed JSON if it is to exercise the handler's own checks.
			TSharedPtr<FJsonObject> Parsed;
			FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Args), Parsed);
			FString Reply = FOrlixAIModule::Get().ExecuteHandlerDirect(&FOrlixAIModule::HandleBlueprintOverview, Parsed);
			// A failure reaches the agent wrapped as a tool error.
			Reply.RemoveFromStart(TEXT("<tool_use_error>"));
			// Both removals leave a reply without the tags as it is, so successes and failures go
			// through the same parse below.
			Reply.RemoveFromEnd(TEXT("</tool_use_error>"));
			TSharedPtr<FJsonObject> Envelope;
			EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Reply), Envelope)) << TCHAR_TO_UTF8(*Reply);
			// A shared reference cannot be null, so an unreadable reply is recorded as a failure
			// above and an empty object stands in for it.
			return Envelope.IsValid() ? Envelope.ToSharedRef() : MakeShared<FJsonObject>();
		}

		static FEdGraphPinType PinType(const FName Category)
		{
			// Only the category is filled in; the container type stays at its default, so the pin
			// or variable is a single value and not an array, set or map.
			FEdGraphPinType Type;
			Type.PinCategory = Category;
			return Type;
		}

		static USCS_Node* AddComponent(UBlueprint* Blueprint, UClass* Class, const TCHAR* Name, USCS_Node* Parent = nullptr)
		{
			// CreateNode makes the node and its component template but puts it in no tree. One of
			// the two branches must follow: under Parent if there is one, otherwise as a root of
			// the construction script.
			USCS_Node* Node = Blueprint->SimpleConstructionScript->CreateNode(Class, Name);
			if (Parent)
			{
				Parent->AddChildNode(Node);
			}
			else
			{
				Blueprint->SimpleConstructionScript->AddNode(Node);
			}
			return Node;
		}

		/**
		 * BP_Overview : Character with
		 *   variables Health (float = 100, replicated with RepNotify, Stats) and Nick (string, read-only);
		 *   dispatcher OnDied(Killer: int); function Heal(Amount: float) -> (Healed: bool), protected pure const;
		 *   function Plain(); function __Hidden; macros Twice(In: int) -> (Out: bool) and Sink(Value: int);
		 *   an interface entry without a class;
		 *   components  Root (Scene) [Root]
		 *                 Arm (SpringArm)
		 *                   Body (SkeletalMesh, single node, playing Run on SKM_Body)
		 *               Second (StaticMesh)       a second root: no [Root]
		 *               mesh (StaticMesh)         hides the inherited Mesh, whatever its case
		 *   event graph: BeginPlay and the custom event Ping.
		 */
		UBlueprint* MakeOverviewFixture()
		{
			UBlueprint* Blueprint = MakeBlueprint(TEXT("/Game/Tests/BP_Overview"), ACharacter::StaticClass());
			FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Health"), PinType(UEdGraphSchema_K2::PC_Float), TEXT("100.0"));
			// A dispatcher is a member variable of the multicast delegate type plus a signature
			// graph of the same name, which is added further down. It sits between Health and Nick
			// so that the variable section has to skip it: three variables are added, two are
			// listed.
			FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("OnDied"), PinType(UEdGraphSchema_K2::PC_MCDelegate));
			FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Nick"), PinType(UEdGraphSchema_K2::PC_String));
			for (FBPVariableDescription& Variable : Blueprint->NewVariables)
			{
				// Cleared for all three, so that Nick's line shows no Category; Health gets its
				// own back below.
				Variable.Category = FText::GetEmpty();
				if (Variable.VarName == TEXT("Health"))
				{
					// These flags give "Replicated" and "RepNotify=OnRep_Health" on the page. The
					// fixture makes no function OnRep_Health, so the name there can come only from
					// the variable's description.
					Variable.PropertyFlags |= CPF_Net | CPF_RepNotify;
					Variable.RepNotifyFunc = TEXT("OnRep_Health");
					Variable.Category = FText::FromString(TEXT("Stats"));
				}
				if (Variable.VarName == TEXT("Nick"))
				{
					Variable.PropertyFlags |= CPF_BlueprintReadOnly;
				}
			}
			UEdGraph* Signature = FBlueprintEditorUtils::CreateNewGraph(Blueprint, TEXT("OnDied"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
			Blueprint->DelegateSignatureGraphs.Add(Signature);
			// Parameters are output pins on an entry node, because values flow out of it into the
			// body. Results are input pins on the result node for the same reason, and the macro
			// tunnels below follow the same rule.
			AddTestNode<UK2Node_FunctionEntry>(Signature)->CreateUserDefinedPin(TEXT("Killer"), PinType(UEdGraphSchema_K2::PC_Int), EGPD_Output);

			UEdGraph* Heal = AddFunction(Blueprint, TEXT("Heal"));
			FirstNodeOf<UK2Node_FunctionEntry>(Heal)->CreateUserDefinedPin(TEXT("Amount"), PinType(UEdGraphSchema_K2::PC_Float), EGPD_Output);
			// Printed as [Protected, Pure, Const]. Plain keeps the access it was created with and
			// prints [Public].
			FirstNodeOf<UK2Node_FunctionEntry>(Heal)->SetExtraFlags(FUNC_Protected | FUNC_BlueprintPure | FUNC_Const);
			FindOrAddTestFunctionResult(Heal)->CreateUserDefinedPin(TEXT("Healed"), PinType(UEdGraphSchema_K2::PC_Boolean), EGPD_Input);
			AddFunction(Blueprint, TEXT("Plain"));
			// Missing from the count, from the Functions section and from the Functions line under
			// Graphs, so three function graphs give a count of 2.
			AddFunction(Blueprint, TEXT("__Hidden"));

			UEdGraph* Twice = AddMacro(Blueprint, TEXT("Twice"));
			MacroTunnel(Twice, true)->CreateUserDefinedPin(TEXT("In"), PinType(UEdGraphSchema_K2::PC_Int), EGPD_Output);
			MacroTunnel(Twice, false)->CreateUserDefinedPin(TEXT("Out"), PinType(UEdGraphSchema_K2::PC_Boolean), EGPD_Input);
			UEdGraph* Sink = AddMacro(Blueprint, TEXT("Sink"));
			MacroTunnel(Sink, true)->CreateUserDefinedPin(TEXT("Value"), PinType(UEdGraphSchema_K2::PC_Int), EGPD_Output);
			Blueprint->ImplementedInterfaces.AddDefaulted();

			// A parent has to be made before its children, since its node is passed on to them.
			// The page indents by two spaces a level: Root at 0, Arm at 2, Body at 4.
			USCS_Node* Root = AddComponent(Blueprint, USceneComponent::StaticClass(), TEXT("Root"));
			USCS_Node* Arm = AddComponent(Blueprint, USpringArmComponent::StaticClass(), TEXT("Arm"), Root);
			USCS_Node* Body = AddComponent(Blueprint, USkeletalMeshComponent::StaticClass(), TEXT("Body"), Arm);
			AddComponent(Blueprint, UStaticMeshComponent::StaticClass(), TEXT("Second"));
			AddComponent(Blueprint, UStaticMeshComponent::StaticClass(), TEXT("mesh"));
			// The mode, animation and mesh set here become the "(anim: ...)" part of Body's line,
			// with the animation as a full path and the mesh by its name alone.
			USkeletalMeshComponent* BodyTemplate = Cast<USkeletalMeshComponent>(Body->ComponentTemplate);
			SetAnimationModeOnTemplate(BodyTemplate, EAnimationMode::AnimationSingleNode);
			// The Blueprint's package is the outer, so the path is that package plus the object
			// name: /Game/Tests/BP_Overview.Run.
			BodyTemplate->AnimationData.AnimToPlay = NewObject<UAnimSequence>(Blueprint->GetOutermost(), TEXT("Run"));
			BodyTemplate->SetSkinnedAsset(NewObject<USkeletalMesh>(Blueprint->GetOutermost(), TEXT("SKM_Body")));

			UEdGraph* EventGraph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
			// Drops whatever nodes the new graph came with, so that the two added below are the
			// only ones the EventGraph line can name.
			EventGraph->Nodes.Empty();
			UK2Node_Event* BeginPlay = AddTestNode<UK2Node_Event>(EventGraph);
			// The event is identified by the function it implements on AActor, ReceiveBeginPlay,
			// while its title reads "BeginPlay". The override flag below marks it as the
			// implementation of a parent's event.
			BeginPlay->EventReference.SetExternalMember(TEXT("ReceiveBeginPlay"), AActor::StaticClass());
			BeginPlay->bOverrideFunction = true;
			AddTestNode<UK2Node_CustomEvent>(EventGraph)->CustomFunctionName = TEXT("Ping");
			return Blueprint;
		}

		static UEdGraph* AddFunction(UBlueprint* Blueprint, const TCHAR* Name)
		{
			UEdGraph* Graph = FBlueprintEditorUtils::CreateNewGraph(Blueprint, Name, UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
			// The template argument is spelled out because a null signature gives the compiler
			// nothing to deduce it from. With no signature to copy, the function starts without
			// parameters; its entry node is what FirstNodeOf looks for later.
			FBlueprintEditorUtils::AddFunctionGraph<UClass>(Blueprint, Graph, true, nullptr);
			return Graph;
		}

		static UEdGraph* AddMacro(UBlueprint* Blueprint, const TCHAR* Name)
		{
			UEdGraph* Graph = FBlueprintEditorUtils::CreateNewGraph(Blueprint, Name, UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
			// Also creates the entry and exit tunnels that MacroTunnel picks from.
			FBlueprintEditorUtils::AddMacroGraph(Blueprint, Graph, true, nullptr);
			return Graph;
		}

		// Expects at least one node of the class and halts at the check otherwise, so callers use
		// the result without a null test.
		template <typename TNode>
		static TNode* FirstNodeOf(const UEdGraph* Graph)
		{
			TArray<TNode*> Nodes;
			Graph->GetNodesOfClass(Nodes);
			check(!Nodes.IsEmpty());
			return Nodes[0];
		}

		// Both ends of a macro are tunnel nodes, told apart by the pins they may have: the entry
		// can have outputs, the exit can have inputs. With bEntry true the first test is used,
		// with false the second.
		static UK2Node_Tunnel* MacroTunnel(const UEdGraph* Graph, bool bEntry)
		{
			TArray<UK2Node_Tunnel*> Tunnels;
			Graph->GetNodesOfClass(Tunnels);
			for (UK2Node_Tunnel* Tunnel : Tunnels)
			{
				if (bEntry ? Tunnel->bCanHaveOutputs : Tunnel->bCanHaveInputs)
				{
					return Tunnel;
				}
			}
			// A macro graph without the wanted tunnel is a broken fixture, so it stops here; the
			// return just gives the function a value on this path.
			check(false);
			return nullptr;
		}
	};
}

// Compares the description as one string, so the order of sections, the indentation and the blank
// lines count as much as the entries.
TEST_F(BlueprintOverviewTest, WritesEveryPartOfTheBlueprintInPageOrderWithItsCounts)
{
	MakeOverviewFixture();
	const TSharedRef<FJsonObject> Envelope = Overview(TEXT(R"({"blueprint": "/Game/Tests/BP_Overview"})"));
	// Stops the test on a failure reply, which has no data object for the lines below to read.
	ASSERT_TRUE(Envelope->GetBoolField(TEXT("success"))) << TCHAR_TO_UTF8(*ToText(Envelope));
	const TSharedPtr<FJsonObject> Data = Envelope->GetObjectField(TEXT("data"));
	EXPECT_EQ(Data->GetStringField(TEXT("description")),
		TEXT("## BP_Overview Overview\n\n"
			 "### Parent Class\n"
			 "Character (/Script/Engine.Character)\n\n"
			 "### Variables (2)\n"
			 "- Health: Float (single-precision) = 100.0 [Replicated, RepNotify=OnRep_Health] Category=\"Stats\"\n"
			 "- Nick: String [BlueprintReadOnly]\n\n"
			 "### Functions (2)\n"
			 "- Heal(Amount: Float (single-precision)) -> (Healed: Boolean) [Protected, Pure, Const]\n"
			 "- Plain() [Public]\n\n"
			 "### Macros (2)\n"
			 "- Twice(In: Integer) -> (Out: Boolean)\n"
			 "- Sink(Value: Integer)\n\n"
			 "### Event Dispatchers (1)\n"
			 "- OnDied(Killer: Integer)\n\n"
			 "### Interfaces (1)\n\n"
			 "### Components\n"
			 "- Root: SceneComponent [Root]\n"
			 "  - Arm: SpringArmComponent\n"
			 "    - Body: SkeletalMeshComponent (anim: mode=AnimationSingleNode, anim=/Game/Tests/BP_Overview.Run, mesh=SKM_Body)\n"
			 "- Second: StaticMeshComponent\n"
			 "- mesh: StaticMeshComponent\n"
			 "- CharacterMovement: CharacterMovementComponent [Inherited]\n"
			 "- CapsuleComponent: CapsuleComponent [Inherited]\n"
			 "- RootComponent: SceneComponent [Inherited]\n\n"
			 "### Graphs\n"
			 // The engine titles an event node "Event <name>" in every title kind; the overview puts "Event " before it.
			 "- EventGraph: Event Event BeginPlay, Custom Event Ping\n"
			 "- Functions: Heal, Plain\n"
			 "- Macros: Twice, Sink\n"));
	EXPECT_EQ(Data->GetStringField(TEXT("blueprint")), TEXT("/Game/Tests/BP_Overview"));
	const struct
	{
		const TCHAR* Field;
		int32 Expected;
		const TCHAR* Reason;
	} Counts[] = {
		{TEXT("variable_count"), 2, TEXT("the dispatcher is no variable")},
		{TEXT("function_count"), 2, TEXT("names starting with __ are left out")},
		{TEXT("macro_count"), 2, TEXT("macro graphs")},
		{TEXT("dispatcher_count"), 1, TEXT("member variables of the multicast delegate type")},
		{TEXT("interface_count"), 1, TEXT("an entry without a class counts but writes no line")},
		{TEXT("component_count"), 8, TEXT("five construction-script nodes and three inherited components; the hidden Mesh is not counted")},
	};
	for (const auto& Count : Counts)
	{
		// Adds the reason to a failed comparison, which would otherwise not say which row of the
		// table it came from.
		SCOPED_TRACE(TCHAR_TO_UTF8(Count.Reason));
		EXPECT_EQ(Data->GetNumberField(Count.Field), Count.Expected);
	}
}

TEST_F(BlueprintOverviewTest, AnEmptyBlueprintKeepsItsHeadingsAndAnAnimBlueprintGetsItsAnimationSection)
{
	MakeBlueprint(TEXT("/Game/Tests/BP_Bare"), AActor::StaticClass());
	// The local shared pointer keeps the data object alive once the envelope, a temporary, is gone
	// at the end of the statement.
	const TSharedPtr<FJsonObject> Bare = Overview(TEXT(R"({"blueprint": "/Game/Tests/BP_Bare"})"))->GetObjectField(TEXT("data"));
	const FString Text = Bare->GetStringField(TEXT("description"));
	// Compares the start only and stops after "- EventGraph: ", so what a new Blueprint's event
	// graph holds is left open.
	EXPECT_TRUE(Text.StartsWith(TEXT("## BP_Bare Overview\n\n### Parent Class\nActor (/Script/Engine.Actor)\n\n### Variables (0)\n\n### Functions (0)\n\n"
								  "### Macros (0)\n\n### Event Dispatchers (0)\n\n### Interfaces (0)\n\n"
								  "### Components\n- RootComponent: SceneComponent [Inherited]\n\n### Graphs\n- EventGraph: ")))
		<< "every heading stays, each section ends in a blank line, and there is no animation section:\n" << TCHAR_TO_UTF8(*Text);
	EXPECT_FALSE(Text.Contains(TEXT("- Functions: ")) || Text.Contains(TEXT("- Macros: "))) << "no name lines without names";
	EXPECT_EQ(Bare->GetNumberField(TEXT("variable_count")), 0);

	const FString Anim = Overview(TEXT(R"({"blueprint": "/Game/Characters/ABP_Hero"})"))->GetObjectField(TEXT("data"))->GetStringField(TEXT("description"));
	// Find gives -1 for a missing heading. The chain below therefore tests presence as well as
	// order: with Animation at -1, Parent < Animation is false for any Parent from 0 up.
	const int32 Parent = Anim.Find(TEXT("### Parent Class\n"));
	const int32 Animation = Anim.Find(TEXT("### Animation\n"));
	const int32 Variables = Anim.Find(TEXT("### Variables ("));
	EXPECT_TRUE(Parent >= 0 && Parent < Animation && Animation < Variables) << "right after the parent class:\n" << TCHAR_TO_UTF8(*Anim);
	EXPECT_TRUE(Anim.Mid(Animation).StartsWith(TEXT("### Animation\n- Target Skeleton: /Game/Characters/SK_Hero.SK_Hero\n"))) << TCHAR_TO_UTF8(*Anim);
}

// A missing, an empty and a non-text 'blueprint' share one code and message; the number 12 is not
// read as the name "12". Paths that lead to no Blueprint, including one with "..", are echoed back
// in the not-found message.
TEST_F(BlueprintOverviewTest, BadRequestsFailWithTheirCodes)
{
	const struct
	{
		const TCHAR* Args;
		const TCHAR* Code;
		const TCHAR* Message;
	} Cases[] = {
		{TEXT("{}"), TEXT("MISSING_FIELD"), TEXT("'blueprint' field is required and must be a non-empty string")},
		{TEXT(R"({"blueprint": ""})"), TEXT("MISSING_FIELD"), TEXT("'blueprint' field is required and must be a non-empty string")},
		{TEXT(R"({"blueprint": 12})"), TEXT("MISSING_FIELD"), TEXT("'blueprint' field is required and must be a non-empty string")},
		{TEXT(R"({"blueprint": "/Game/Nowhere/BP_Missing"})"), TEXT("BLUEPRINT_NOT_FOUND"), TEXT("Blueprint not found: /Game/Nowhere/BP_Missing")},
		{TEXT(R"({"blueprint": "/Game/../../etc/passwd"})"), TEXT("BLUEPRINT_NOT_FOUND"), TEXT("Blueprint not found: /Game/../../etc/passwd")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Args));
		const TSharedRef<FJsonObject> Envelope = Overview(Case.Args);
		EXPECT_FALSE(Envelope->GetBoolField(TEXT("success")));
		const TSharedPtr<FJsonObject> Error = Envelope->GetObjectField(TEXT("error"));
		EXPECT_EQ(Error->GetStringField(TEXT("error_code")), Case.Code);
		EXPECT_EQ(Error->GetStringField(TEXT("message")), Case.Message);
	}
}
