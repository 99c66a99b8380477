/*
 * Exercises the animation graph nodes that bring poses in from elsewhere: input poses, linked anim
 * graphs and linked anim layers. The fixture makes two Blueprints, one whose anim graph is edited
 * and one that is linked to, and the tests place or paste nodes there. A field written directly is
 * usually followed by a property change event, so that the node renames, records or rebuilds its
 * pins; the tests then compare pin descriptions, exported text, function signatures or compile
 * messages with literal strings. Several tests also save and reload the Blueprint and go on with
 * the pointer that returns. Case tables run on one shared Blueprint, so most loops remove what
 * they added before the next case.
 */
#include "AnimGraphNode_LinkedAnimGraph.h"
#include "AnimGraphNode_LinkedAnimLayer.h"
#include "AnimGraphNode_LinkedInputPose.h"
#include "AnimGraphNode_Root.h"
#include "AnimGraphNode_TwoWayBlend.h"
#include "AnimPinRecords.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimInstance.h"
#include "Animation/AnimLayerInterface.h"
#include "Animation/Skeleton.h"
#include "AnimationGraph.h"
#include "AnimationGraphSchema.h"
#include "AssetTestUtils.h"
#include "EdGraphSchema_K2.h"
#include "EdGraphUtilities.h"
#include "EditorModules.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "LogCapture.h"
#include "NodeTextTestUtils.h"
#include "ScopedTestProject.h"
#include "Templates/Casts.h"
#include "UObject/Interface.h"
#include "UObject/Package.h"
#include <gtest/gtest.h>

namespace LinkedAnimGraphNodes
{
	using namespace AnimPinRecords;

	// Copies the text into a std::string, because the buffer behind TCHAR_TO_UTF8 lasts only until
	// the end of the full expression. Comparing std::string with a literal also compares the
	// characters rather than the pointers, and a failure prints readable text.
	std::string Utf8(const FString& Text)
	{
		return std::string(TCHAR_TO_UTF8(*Text));
	}

	// Googletest builds a new fixture for each test, so the tests share no nodes. The three
	// pointers are plain ones: the objects belong to the engine's packages, and TearDown unloads
	// those packages.
	class LinkedAnimGraphNodesTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// The editor modules are loaded before the Blueprints, whose graphs and nodes need the
			// editor's animation classes.
			LoadEditorModules();
			Blueprint = CastChecked<UAnimBlueprint>(MakeTestBlueprint(TEXT("/Game/ABP_Main"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass()));
			// Graph 0 of a new anim Blueprint is taken to be its anim graph. The tests make the
			// same assumption about the linked and the reloaded Blueprint, so a layer graph has to
			// come after it.
			AnimGraph = Blueprint->FunctionGraphs[0];
			Linked = CastChecked<UAnimBlueprint>(MakeTestBlueprint(TEXT("/Game/ABP_Sub"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass()));
			FEdGraphPinType FloatPin(UEdGraphSchema_K2::PC_Real, UEdGraphSchema_K2::PC_Float, nullptr, EPinContainerType::None, false, FEdGraphTerminalType());
			// A variable added this way starts as not editable on instances. That is why a linked
			// node makes no Speed pin by default, until a test clears the flag.
			FBlueprintEditorUtils::AddMemberVariable(Linked, TEXT("Speed"), FloatPin);
			// The variable reaches the generated class through this compile. Tests hand
			// Linked->GeneratedClass to nodes, which would otherwise see a class without Speed.
			FKismetEditorUtilities::CompileBlueprint(Linked);
		}

		void TearDown() override
		{
			// Both package paths are fixed, so they are unloaded for the next test to make them
			// afresh. This runs while Project still exists, since fixture members are destroyed
			// after TearDown.
			UnloadTestPackage(TEXT("/Game/ABP_Main"));
			UnloadTestPackage(TEXT("/Game/ABP_Sub"));
		}

		FScopedTestProject Project;
		UAnimBlueprint* Blueprint = nullptr;
		UAnimBlueprint* Linked = nullptr;
		UEdGraph* AnimGraph = nullptr;
	};

	// Follows one input pose node through its whole life: placed, given parameters, exported,
	// pasted and reloaded. First keeps its defaults and serves as the contrast to Second.
	TEST_F(LinkedAnimGraphNodesTest, AnInputPoseIsNamedUniquelyWritesItsParametersAndIsNeverPasted)
	{
		// Placed nodes take the first free pose name of the Blueprint.
		UAnimGraphNode_LinkedInputPose* First = AddTestNode<UAnimGraphNode_LinkedInputPose>(AnimGraph);
		UAnimGraphNode_LinkedInputPose* Second = AddTestNode<UAnimGraphNode_LinkedInputPose>(AnimGraph);
		// The first node takes the bare name InPose. With that taken, the second gets a numbered
		// name, and the numbering starts at 0, which makes it InPose_0.
		EXPECT_EQ(Utf8(First->Node.Name.ToString()), "InPose");
		EXPECT_EQ(Utf8(Second->Node.Name.ToString()), "InPose_0");
		EXPECT_EQ(Utf8(Second->GetNodeTitle(ENodeTitleType::FullTitle).ToString()), "Input Pose\nInPose_0");
		EXPECT_EQ(Utf8(Second->GetNodeTitle(ENodeTitleType::ListView).ToString()), "Input Pose");
		EXPECT_EQ(Utf8(NodeTextTest::DescribeDeclaredPins(Second)), "out Pose: struct PoseLink");

		// A parameter added without a name gets one; each parameter is an output after the pose.
		FEdGraphPinType FloatPin(UEdGraphSchema_K2::PC_Real, UEdGraphSchema_K2::PC_Float, nullptr, EPinContainerType::None, false, FEdGraphTerminalType());
		// Emplace changes the array behind the node's back, so the pins are still the old ones at
		// this point. One parameter has a name and the other has NAME_None, which the node has to
		// replace.
		Second->Inputs.Emplace(TEXT("Weight"), FloatPin);
		Second->Inputs.Emplace(NAME_None, FloatPin);
		FPropertyChangedEvent InputsChanged(UAnimGraphNode_LinkedInputPose::StaticClass()->FindPropertyByName(TEXT("Inputs")));
		// The event carries the Inputs property, which tells the node what changed. In response
		// the nameless parameter becomes InputParam and the pins are made again, in array order
		// behind the pose: Weight, then InputParam.
		Second->PostEditChangeProperty(InputsChanged);
		EXPECT_EQ(Utf8(NodeTextTest::DescribeDeclaredPins(Second)), "out Pose: struct PoseLink\nout Weight: real/float\nout InputParam: real/float");

		// The editor writes the name and the parameters, the name's record (never a pin) and no binding.
		const FString Text = NodeTextTest::ExportText({Second});
		// The expected lines carry their indentation and their line end, so they match whole
		// lines. An extra member inside Node=(...), for example, would put text before the closing
		// bracket and make the search fail.
		for (const TCHAR* Line : {
				 TEXT("   Node=(Name=\"InPose_0\")\n"),
				 TEXT("   Inputs(0)=(Name=\"Weight\",Type=(PinCategory=\"real\",PinSubCategory=\"float\"))\n"),
				 TEXT("   Inputs(1)=(Name=\"InputParam\",Type=(PinCategory=\"real\",PinSubCategory=\"float\"))\n"),
				 TEXT("   ShowPinForProperties(0)=(PropertyName=\"Name\",PropertyFriendlyName=\"Name\",PropertyTooltip=\"The name of this linked input pose node\\'s pose, used to identify the input of this graph.\",CategoryName=\"Inputs\")\n"),
			 })
		{
			EXPECT_TRUE(Text.Contains(Line, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(Line) << TCHAR_TO_UTF8(*Text);
		}
		for (const TCHAR* Absent : {TEXT("FunctionReference"), TEXT("InputPoseIndex"), TEXT("Binding"), TEXT("bIsOutputLinked")})
		{
			EXPECT_FALSE(Text.Contains(Absent, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(Absent) << TCHAR_TO_UTF8(*Text);
		}
		// First still has the name InPose, which equals the default, and the text holds only
		// values that differ from their defaults. The whole Node member is therefore missing here,
		// while InPose_0 made it appear for Second.
		EXPECT_FALSE(NodeTextTest::ExportText({First}).Contains(TEXT("Node=("), ESearchCase::CaseSensitive)) << "the default name is not written";

		// The editor does not duplicate input poses: a paste leaves them out, with a warning.
		FLogCapture Log;
		TSet<UEdGraphNode*> Pasted;
		// The log capture is set up before the import so that it sees the warning. One node in the
		// text gives one warning and an empty set of pasted nodes.
		FEdGraphUtilities::ImportNodesFromText(AnimGraph, Text, Pasted);
		EXPECT_EQ(Pasted.Num(), 0);
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("nodes of class /Script/AnimGraph.AnimGraphNode_LinkedInputPose cannot be duplicated")), 1);

		// A save keeps the name, the parameters and their pins.
		UAnimBlueprint* Reloaded = SaveAndReload(Blueprint);
		// ASSERT is used instead of EXPECT wherever the next lines dereference or index the
		// result, so that a failure ends the test there and not in a crash.
		ASSERT_NE(Reloaded, nullptr);
		TArray<UAnimGraphNode_LinkedInputPose*> Loaded;
		Reloaded->FunctionGraphs[0]->GetNodesOfClass(Loaded);
		ASSERT_EQ(Loaded.Num(), 2);
		// The order of the loaded nodes is not relied on. If neither is called InPose_0, this
		// falls back to the second one and the next expectation reports the wrong name.
		const UAnimGraphNode_LinkedInputPose* LoadedSecond = Loaded[0]->Node.Name == TEXT("InPose_0") ? Loaded[0] : Loaded[1];
		EXPECT_EQ(Utf8(LoadedSecond->Node.Name.ToString()), "InPose_0");
		EXPECT_EQ(Utf8(NodeTextTest::DescribeDeclaredPins(LoadedSecond)), "out Pose: struct PoseLink\nout Weight: real/float\nout InputParam: real/float");
	}

	/**
	 * Gives the linked Blueprint's anim graph two input poses, InPose (with a Weight parameter) and Upper, and
	 * compiles it:
	 *
	 *   [Input Pose InPose, Weight]   [Input Pose Upper]   [Output Pose]
	 */
	void AddLinkedInputPoses(UAnimBlueprint* Linked)
	{
		// This changes the linked Blueprint's own anim graph, not the graph in which the tests
		// place their linking nodes.
		UEdGraph* LinkedAnimGraph = Linked->FunctionGraphs[0];
		UAnimGraphNode_LinkedInputPose* First = AddTestNode<UAnimGraphNode_LinkedInputPose>(LinkedAnimGraph);
		First->Inputs.Emplace(TEXT("Weight"), FEdGraphPinType(UEdGraphSchema_K2::PC_Real, UEdGraphSchema_K2::PC_Float, nullptr, EPinContainerType::None, false, FEdGraphTerminalType()));
		FPropertyChangedEvent InputsChanged(UAnimGraphNode_LinkedInputPose::StaticClass()->FindPropertyByName(TEXT("Inputs")));
		First->PostEditChangeProperty(InputsChanged);
		// This node would be called InPose_0, since InPose is taken by the first, so it is
		// renamed. Placement order matters: InPose comes before Upper both in the pins and in the
		// function's parameters.
		UAnimGraphNode_LinkedInputPose* Second = AddTestNode<UAnimGraphNode_LinkedInputPose>(LinkedAnimGraph);
		Second->Node.Name = TEXT("Upper");
		// Name is a member of the runtime struct inside the graph node, so its property is looked
		// up on FAnimNode_LinkedInputPose. Inputs, by contrast, belongs to the graph node class
		// itself.
		FPropertyChangedEvent NameChanged(FAnimNode_LinkedInputPose::StaticStruct()->FindPropertyByName(TEXT("Name")));
		Second->PostEditChangeProperty(NameChanged);
		// The compile in SetUp ran before these poses existed. Compiling again brings the linked
		// class up to date before a node refers to it.
		FKismetEditorUtilities::CompileBlueprint(Linked);
	}

	// Checks both ends of the link: the pins on the node in the main Blueprint and the function
	// signature in the linked one. It then copies and pastes the node with its class present and
	// with its class gone.
	TEST_F(LinkedAnimGraphNodesTest, ALinkedGraphNodeHasAPoseInputPerInputPoseOfTheLinkedAnimGraph)
	{
		AddLinkedInputPoses(Linked);
		UAnimGraphNode_LinkedAnimGraph* Node = AddTestNode<UAnimGraphNode_LinkedAnimGraph>(AnimGraph);
		// The class is written first and announced second, because the node works out its pose
		// pins from the class while it handles the event.
		Node->Node.InstanceClass = Linked->GeneratedClass.Get();
		FPropertyChangedEvent Changed(FAnimNode_LinkedAnimGraph::StaticStruct()->FindPropertyByName(TEXT("InstanceClass")));
		Node->PostEditChangeProperty(Changed);
		// The poses in the order of the input pose nodes, named and labelled after them; their parameters are no pins
		// (nor is Speed, which is not editable on instances).
		const char* const Pins = "out Pose: struct PoseLink\nin InPose: struct PoseLink\nin Upper: struct PoseLink";
		EXPECT_EQ(Utf8(NodeTextTest::DescribeDeclaredPins(Node)), Pins);
		const UEdGraphPin* Upper = Node->FindPin(TEXT("Upper"), EGPD_Input);
		ASSERT_NE(Upper, nullptr);
		EXPECT_EQ(Utf8(Upper->PinFriendlyName.ToString()), "Upper");

		// The anim graph's function: the poses and parameters in, in order, the graph's pose out.
		const UFunction* Function = Linked->SkeletonGeneratedClass->FindFunctionByName(TEXT("AnimGraph"));
		ASSERT_NE(Function, nullptr);
		FString Parameters;
		// The properties of a UFunction come in declaration order, so the joined string checks
		// order as well as direction. Weight stands right behind InPose, the pose it belongs to,
		// and before Upper. Each entry adds its own separator, hence the trailing comma and blank
		// in the expected text.
		for (TFieldIterator<FProperty> It(Function); It; ++It)
		{
			Parameters += It->GetName() + (It->HasAnyPropertyFlags(CPF_OutParm) ? TEXT(" out, ") : TEXT(" in, "));
		}
		EXPECT_EQ(Utf8(Parameters), "InPose in, Weight in, Upper in, AnimGraph out, ");
		EXPECT_EQ(Utf8(Function->GetMetaData(TEXT("BlueprintInternalUseOnly"))), "true");

		// Copied with the blend that feeds both poses and pasted: the pins and links come back while the class is
		// known. The text naming a class that cannot be loaded, the poses are no pins of the node: their links are
		// kept on orphaned pins, as the editor keeps a linked pin it no longer makes.
		UEdGraphNode* Blend = AddTestNode<UAnimGraphNode_TwoWayBlend>(AnimGraph);
		// One output feeds both pose inputs, so after a paste each input must again have exactly
		// one link. That is what the LinkedTo count of 1 checks below.
		NodeTextTest::Link(Blend, TEXT("Pose"), Node, TEXT("InPose"));
		NodeTextTest::Link(Blend, TEXT("Pose"), Node, TEXT("Upper"));
		// The text is taken while both nodes still exist and are linked. Exporting them together
		// keeps the links between them in the text; the originals are then destroyed, so the
		// pasted nodes do not stand beside them.
		const FString Text = NodeTextTest::ExportText({Blend, Node});
		Node->DestroyNode();
		Blend->DestroyNode();
		// The second text differs from the first just in the class path, which points to a package
		// that does not exist. Pin names and links stay the same, so a different outcome can come
		// only from the missing class.
		const struct
		{
			const TCHAR* Why;
			FString Text;
			bool bOrphaned;
		} Cases[] = {
			{TEXT("the class is loaded"), Text, false},
			{TEXT("the class cannot be loaded"), Text.Replace(TEXT("/Game/ABP_Sub.ABP_Sub_C"), TEXT("/Game/ABP_Gone.ABP_Gone_C"), ESearchCase::CaseSensitive), true},
		};
		for (const auto& Case : Cases)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(Case.Why));
			TSet<UEdGraphNode*> Pasted;
			FEdGraphUtilities::ImportNodesFromText(AnimGraph, Case.Text, Pasted);
			ASSERT_EQ(Pasted.Num(), 2);
			UEdGraphNode* PastedNode = nullptr;
			for (UEdGraphNode* Each : Pasted)
			{
				// A set has no useful order, so the linked graph node is picked by type. The other
				// pasted node is the blend and leaves the result as it was.
				PastedNode = Cast<UAnimGraphNode_LinkedAnimGraph>(Each) ? Each : PastedNode;
			}
			ASSERT_NE(PastedNode, nullptr);
			// The same three lines are expected in both cases, because the description lists
			// orphaned pins too. The bOrphanedPin flag is what tells a pin made from the class
			// from one kept for its link.
			EXPECT_EQ(Utf8(NodeTextTest::DescribeDeclaredPins(PastedNode)), Pins);
			for (const TCHAR* Pose : {TEXT("InPose"), TEXT("Upper")})
			{
				const UEdGraphPin* Pin = PastedNode->FindPin(Pose, EGPD_Input);
				ASSERT_NE(Pin, nullptr) << TCHAR_TO_UTF8(Pose);
				EXPECT_EQ(Pin->LinkedTo.Num(), 1) << TCHAR_TO_UTF8(Pose);
				EXPECT_EQ(Pin->bOrphanedPin, Case.bOrphaned) << TCHAR_TO_UTF8(Pose);
			}
			for (UEdGraphNode* Each : Pasted)
			{
				// The nodes are removed so that the next case pastes into the same graph as this
				// one did.
				Each->DestroyNode();
			}
		}
	}

	// Takes a layer from its graph to a node that runs it, then through text and a save. Unlike
	// the poses, the layer's parameter becomes a pin only when its record says so.
	TEST_F(LinkedAnimGraphNodesTest, ALayerNodeHasThePoseAndParameterPinsOfItsLayer)
	{
		// The Blueprint's own layer FullBody, whose input pose brings an Alpha:
		//   [Input Pose InPose, Alpha]   [Output Pose]
		UEdGraph* Layer = FBlueprintEditorUtils::CreateNewGraph(Blueprint, TEXT("FullBody"), UAnimationGraph::StaticClass(), UAnimationGraphSchema::StaticClass());
		// Adding the graph to the Blueprint also lets the schema fill it with its default node,
		// the output pose. That is why just the input pose is placed by hand.
		FBlueprintEditorUtils::AddDomainSpecificGraph(Blueprint, Layer);
		UAnimGraphNode_LinkedInputPose* Input = AddTestNode<UAnimGraphNode_LinkedInputPose>(Layer);
		Input->Inputs.Emplace(TEXT("Alpha"), FEdGraphPinType(UEdGraphSchema_K2::PC_Real, UEdGraphSchema_K2::PC_Float, nullptr, EPinContainerType::None, false, FEdGraphTerminalType()));
		FPropertyChangedEvent InputsChanged(UAnimGraphNode_LinkedInputPose::StaticClass()->FindPropertyByName(TEXT("Inputs")));
		Input->PostEditChangeProperty(InputsChanged);
		// The layer has to be compiled before a node names it, so that the FullBody function with
		// its InPose and Alpha exists for the node to read.
		FKismetEditorUtilities::CompileBlueprint(Blueprint);

		// The layer's pose is a pin; its parameter has a record, hidden at first.
		UAnimGraphNode_LinkedAnimLayer* Node = AddTestNode<UAnimGraphNode_LinkedAnimLayer>(AnimGraph);
		Node->Node.Layer = TEXT("FullBody");
		FPropertyChangedEvent LayerChanged(FAnimNode_LinkedAnimLayer::StaticStruct()->FindPropertyByName(TEXT("Layer")));
		Node->PostEditChangeProperty(LayerChanged);
		EXPECT_EQ(Utf8(NodeTextTest::DescribeDeclaredPins(Node)), "out Pose: struct PoseLink\nin InPose: struct PoseLink");
		UEdGraphNode* Blend = AddTestNode<UAnimGraphNode_TwoWayBlend>(AnimGraph);
		NodeTextTest::Link(Blend, TEXT("Pose"), Node, TEXT("InPose"));
		const FString Text = NodeTextTest::ExportText({Blend, Node});
		// The search text stops after the friendly name, so this expectation checks that Alpha has
		// the first record but not whether it is shown. The missing Alpha pin above shows that it
		// is hidden.
		const FString HiddenRecord(TEXT("   CustomPinProperties(0)=(PropertyName=\"Alpha\",PropertyFriendlyName=\"Alpha\","));
		EXPECT_TRUE(Text.Contains(HiddenRecord, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Text);
		Node->DestroyNode();
		Blend->DestroyNode();

		// Pasted back with the record shown, and as the text of a layer the Blueprint lacks.
		const FString Shown = Text.Replace(TEXT("PropertyTooltip=\"Alpha\",bCanToggleVisibility=True"), TEXT("PropertyTooltip=\"Alpha\",bShowPin=True,bCanToggleVisibility=True"), ESearchCase::CaseSensitive);
		// Shown is the exported text with bShowPin=True put into the Alpha record. In the first
		// case that yields the extra pin Alpha. In the second, the layer name is replaced
		// throughout, so no layer is found: the linked InPose survives as an orphaned pin, while
		// the unlinked Alpha has no link worth keeping and is gone. Had the first replacement
		// matched nothing, the first case would fail for want of Alpha.
		const struct
		{
			const TCHAR* Why;
			FString Text;
			const char* Pins;
			bool bOrphaned;
		} Cases[] = {
			{TEXT("its layer, its parameter shown"), Shown, "out Pose: struct PoseLink\nin InPose: struct PoseLink\nin Alpha: real/float", false},
			{TEXT("a layer the Blueprint lacks"), Shown.Replace(TEXT("FullBody"), TEXT("Missing"), ESearchCase::CaseSensitive), "out Pose: struct PoseLink\nin InPose: struct PoseLink", true},
		};
		for (const auto& Case : Cases)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(Case.Why));
			const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(AnimGraph, Case.Text);
			UAnimGraphNode_LinkedAnimLayer* PastedNode = nullptr;
			for (UEdGraphNode* Each : Pasted)
			{
				// Keeps the first layer node found and skips the blend, whichever order the set
				// gives them in.
				PastedNode = PastedNode ? PastedNode : Cast<UAnimGraphNode_LinkedAnimLayer>(Each);
			}
			ASSERT_NE(PastedNode, nullptr);
			EXPECT_EQ(Utf8(NodeTextTest::DescribeDeclaredPins(PastedNode)), Case.Pins);
			const UEdGraphPin* Pose = PastedNode->FindPin(TEXT("InPose"), EGPD_Input);
			ASSERT_NE(Pose, nullptr);
			EXPECT_EQ(Pose->LinkedTo.Num(), 1);
			EXPECT_EQ(Pose->bOrphanedPin, Case.bOrphaned);
			for (UEdGraphNode* Each : Pasted)
			{
				Each->DestroyNode();
			}
		}

		// Saved and loaded, the layer's function is made again from the loaded input pose: the node, made again, keeps its pins and link.
		NodeTextTest::Paste(AnimGraph, Shown);
		// The shown variant was pasted once more just above and is left in the graph, so the saved
		// Blueprint holds the layer node, its link and the visible Alpha.
		UAnimBlueprint* Reloaded = SaveAndReload(Blueprint);
		ASSERT_NE(Reloaded, nullptr);
		UAnimGraphNode_LinkedAnimLayer* Loaded = FindTestNode<UAnimGraphNode_LinkedAnimLayer>(Reloaded->FunctionGraphs[0]);
		ASSERT_NE(Loaded, nullptr);
		// Loading alone could bring the pins back just as they were stored. Reconstructing makes
		// the node build them again from the layer's function; without that function, InPose would
		// come back orphaned as it did for the missing layer.
		Loaded->ReconstructNode();
		EXPECT_EQ(Utf8(NodeTextTest::DescribeDeclaredPins(Loaded)), "out Pose: struct PoseLink\nin InPose: struct PoseLink\nin Alpha: real/float");
		const UEdGraphPin* LoadedPose = Loaded->FindPin(TEXT("InPose"), EGPD_Input);
		ASSERT_NE(LoadedPose, nullptr);
		EXPECT_EQ(LoadedPose->LinkedTo.Num(), 1);
		EXPECT_FALSE(LoadedPose->bOrphanedPin);
	}

	// The interface and the implementing graph disagree on purpose: one has the input pose Base,
	// the other has no input. The pins on the node then show which of the two it reads.
	TEST_F(LinkedAnimGraphNodesTest, AnImplementedLayerTakesItsPosesFromTheInterfacesLayer)
	{
		// The interface's layer FullBody has the input pose Base:   [Input Pose Base]   [Output Pose]
		UBlueprint* Interface = FKismetEditorUtilities::CreateBlueprint(UInterface::StaticClass(), CreatePackage(TEXT("/Game/ALI_Layers")), TEXT("ALI_Layers"), BPTYPE_Interface,
			UAnimBlueprint::StaticClass(), UBlueprintGeneratedClass::StaticClass());
		ASSERT_NE(Interface, nullptr);
		// An anim layer interface derives from the layer interface base, which the stand-in makes no Blueprint of directly.
		Interface->ParentClass = UAnimLayerInterface::StaticClass();
		// The parent class is changed before the layer is added and compiled, so the compile
		// already sees an anim layer interface.
		UEdGraph* InterfaceLayer = FBlueprintEditorUtils::CreateNewGraph(Interface, TEXT("FullBody"), UAnimationGraph::StaticClass(), UAnimationGraphSchema::StaticClass());
		FBlueprintEditorUtils::AddDomainSpecificGraph(Interface, InterfaceLayer);
		UAnimGraphNode_LinkedInputPose* Input = AddTestNode<UAnimGraphNode_LinkedInputPose>(InterfaceLayer);
		// The placed node starts as InPose. A name unlike the default makes sure that a pin called
		// Base can come only from this graph.
		Input->Node.Name = TEXT("Base");
		FPropertyChangedEvent NameChanged(FAnimNode_LinkedInputPose::StaticStruct()->FindPropertyByName(TEXT("Name")));
		Input->PostEditChangeProperty(NameChanged);
		FKismetEditorUtilities::CompileBlueprint(Interface);

		// The Blueprint implements it with a graph of the same name not conformed to it yet: only its output.
		UEdGraph* Implementation = FBlueprintEditorUtils::CreateNewGraph(Blueprint, TEXT("FullBody"), UAnimationGraph::StaticClass(), UAnimationGraphSchema::StaticClass());
		// This graph goes into the list of implemented interfaces and not through
		// AddDomainSpecificGraph, so its default output node has to be made by an explicit call.
		Implementation->GetSchema()->CreateDefaultNodesForGraph(*Implementation);
		// The reference points into the array and is good only until the array grows, so it is
		// filled in at once. It joins the compiled interface class with the graph that implements
		// its layer.
		FBPInterfaceDescription& Implemented = Blueprint->ImplementedInterfaces.AddDefaulted_GetRef();
		Implemented.Interface = Interface->GeneratedClass.Get();
		Implemented.Graphs.Add(Implementation);
		FKismetEditorUtilities::CompileBlueprint(Blueprint);

		// The layer run as the Blueprint's own and as the interface's (which another instance may provide).
		const struct
		{
			const TCHAR* Why;
			UClass* Interface;
		} Cases[] = {
			{TEXT("self"), nullptr},
			{TEXT("the interface's"), Interface->GeneratedClass.Get()},
		};
		for (const auto& Case : Cases)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(Case.Why));
			UAnimGraphNode_LinkedAnimLayer* Node = AddTestNode<UAnimGraphNode_LinkedAnimLayer>(AnimGraph);
			Node->Node.Interface = Case.Interface;
			Node->Node.Layer = TEXT("FullBody");
			FPropertyChangedEvent LayerChanged(FAnimNode_LinkedAnimLayer::StaticStruct()->FindPropertyByName(TEXT("Layer")));
			Node->PostEditChangeProperty(LayerChanged);
			// Choosing the layer must leave the interface member as it was set: null stays null
			// for a layer of its own, and the interface class stays for the other case.
			EXPECT_EQ(Node->Node.Interface.Get(), Case.Interface);
			// The implementing graph was given no input pose, so Base shows that the interface's
			// layer decides the pins, even when the node refers to the Blueprint itself.
			EXPECT_EQ(Utf8(NodeTextTest::DescribeDeclaredPins(Node)), "out Pose: struct PoseLink\nin Base: struct PoseLink");
			Node->DestroyNode();
		}
		UnloadTestPackage(TEXT("/Game/ALI_Layers"));
	}

	// Pastes one full text for each of the two linking nodes, has it exported again and compared,
	// then checks single members and a save. The nodes stay in the graph after the loop, since the
	// later checks look them up there.
	TEST_F(LinkedAnimGraphNodesTest, EachNodePastesFromTheEditorsTextAndWritesItBack)
	{
		const FString LinkedClass = TEXT("\"/Script/Engine.AnimBlueprintGeneratedClass'/Game/ABP_Sub.ABP_Sub_C'\"");
		// The pin ids are fixed values, so the text written back can be compared with the text
		// that was pasted.
		const FString Pose = PoseOutput(TEXT("00000000000000000000000000000001"), PoseType);
		// These three records are common to both nodes. The first starts without indentation
		// because the cases put the three blanks in front of it. Indices 0 to 2 are used here, so
		// the layer node continues with ShowPinForProperties(3) for its Layer.
		const FString Settings = TEXT("ShowPinForProperties(0)=(PropertyName=\"InstanceClass\",PropertyFriendlyName=\"Instance Class\",PropertyTooltip=\"The class spawned for this linked instance\",CategoryName=\"Settings\")\n"
									  "   ShowPinForProperties(1)=(PropertyName=\"bReceiveNotifiesFromLinkedInstances\",PropertyFriendlyName=\"Receive Notifies from Linked Instances\","
									  "PropertyTooltip=\"Whether named notifies will be received by this linked instance from other instances (outer or other linked instances)\",CategoryName=\"Settings\")\n"
									  "   ShowPinForProperties(2)=(PropertyName=\"bPropagateNotifiesToLinkedInstances\",PropertyFriendlyName=\"Propagate Notifies to Linked Instances\","
									  "PropertyTooltip=\"Whether named notifies will be propagated from this linked instance to other instances (outer or other linked instances)\",CategoryName=\"Settings\")");
		const struct
		{
			const TCHAR* ClassName;
			FString Members;
			FString Pins;
			const TCHAR* ListTitle;
			const TCHAR* FullTitle;
		} Cases[] = {
			{TEXT("AnimGraphNode_LinkedAnimGraph"),
				TEXT("Node=(InstanceClass=") + LinkedClass + TEXT(",bReceiveNotifiesFromLinkedInstances=True)\n   FunctionReference=(MemberParent=") + LinkedClass
					+ TEXT(",MemberName=\"AnimGraph\")\n   CustomPinProperties(0)=(PropertyName=\"Speed\",PropertyFriendlyName=\"Speed\",PropertyTooltip=\"Speed\",CategoryName=\"Default\",bShowPin=True,bCanToggleVisibility=True)\n   ")
					+ Settings + TEXT("\n   Tag=\"Locomotion\""),
				Pose + InputPin(TEXT("00000000000000000000000000000003"), TEXT("Speed"), TEXT("Speed"), FloatType, Default(TEXT("2.5"), TEXT("0.0"))),
				TEXT("ABP_Sub"), TEXT("ABP_Sub\nLinked Anim Graph")},
			{TEXT("AnimGraphNode_LinkedAnimLayer"),
				TEXT("Node=(Layer=\"FullBody\")\n   InterfaceGuid=0A1B2C3D4E5F60718293A4B5C6D7E8F9\n   FunctionReference=(MemberName=\"FullBody\",bSelfContext=True)\n   ") + Settings
					+ TEXT("\n   ShowPinForProperties(3)=(PropertyName=\"Layer\",PropertyFriendlyName=\"Layer\",PropertyTooltip=\"The layer in the interface to use\",CategoryName=\"Settings\")"),
				Pose, TEXT("FullBody"), TEXT("FullBody\nAnim Layer (self)")},
		};
		for (const auto& Case : Cases)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(Case.ClassName));
			// The format supplies the indentation before the members and the line end after the
			// node id, but no line end after the pins. The pin records must therefore bring their
			// own, or End Object would run on behind the last of them.
			const FString Text = FString::Printf(TEXT("Begin Object Class=/Script/AnimGraph.%s Name=\"%s_0\"\n   %s\n   NodeGuid=0123456789ABCDEF0123456789ABCDEF\n%sEnd Object\n"),
				Case.ClassName, Case.ClassName, *Case.Members, *Case.Pins);
			UEdGraphNode* Node = PasteOne(AnimGraph, Text);
			ASSERT_NE(Node, nullptr);
			ExpectWrittenBackAsPasted(*Node, Case.ClassName, Text, Case.ListTitle, Case.FullTitle);
		}
		const UAnimGraphNode_LinkedAnimGraph* GraphNode = FindTestNode<UAnimGraphNode_LinkedAnimGraph>(AnimGraph);
		const UAnimGraphNode_LinkedAnimLayer* LayerNode = FindTestNode<UAnimGraphNode_LinkedAnimLayer>(AnimGraph);
		ASSERT_TRUE(GraphNode && LayerNode);
		EXPECT_EQ(GraphNode->Node.InstanceClass.Get(), Linked->GeneratedClass.Get());
		EXPECT_TRUE(GraphNode->Node.bReceiveNotifiesFromLinkedInstances);
		// The pasted text names bReceiveNotifiesFromLinkedInstances but not this member, which
		// therefore keeps its default of false.
		EXPECT_FALSE(GraphNode->Node.bPropagateNotifiesToLinkedInstances);
		EXPECT_EQ(Utf8(LayerNode->Node.Layer.ToString()), "FullBody");
		EXPECT_EQ(LayerNode->Node.Interface.Get(), nullptr);
		EXPECT_EQ(Utf8(LayerNode->InterfaceGuid.ToString()), "0A1B2C3D4E5F60718293A4B5C6D7E8F9");

		// Both are kept through a save, members and pins alike.
		TMap<FString, FString> Described;
		// The descriptions are taken before the save and filed by node name, so the order of the
		// nodes in the reloaded graph does not matter. The output pose is described as well,
		// though just the two linking nodes are compared later.
		for (const UEdGraphNode* Node : AnimGraph->Nodes)
		{
			Described.Add(Node->GetName(), NodeTextTest::DescribePins(Node));
		}
		UAnimBlueprint* Reloaded = SaveAndReload(Blueprint);
		ASSERT_NE(Reloaded, nullptr);
		const UAnimGraphNode_LinkedAnimGraph* LoadedGraphNode = FindTestNode<UAnimGraphNode_LinkedAnimGraph>(Reloaded->FunctionGraphs[0]);
		const UAnimGraphNode_LinkedAnimLayer* LoadedLayerNode = FindTestNode<UAnimGraphNode_LinkedAnimLayer>(Reloaded->FunctionGraphs[0]);
		ASSERT_TRUE(LoadedGraphNode && LoadedLayerNode);
		// The casts give both list entries one common type, which a range-based loop over a braced
		// list needs.
		for (const UEdGraphNode* Node : {static_cast<const UEdGraphNode*>(LoadedGraphNode), static_cast<const UEdGraphNode*>(LoadedLayerNode)})
		{
			// FindRef returns an empty string for an unknown name, so a node that came back under
			// another name fails this comparison too.
			EXPECT_EQ(Utf8(NodeTextTest::DescribePins(Node)), Utf8(Described.FindRef(Node->GetName())));
		}
		// A class that did not load gives an empty path here, which makes the expectation fail
		// instead of dereferencing null.
		EXPECT_EQ(Utf8(LoadedGraphNode->Node.InstanceClass ? LoadedGraphNode->Node.InstanceClass->GetPathName() : FString()), "/Game/ABP_Sub.ABP_Sub_C");
		EXPECT_TRUE(LoadedGraphNode->Node.bReceiveNotifiesFromLinkedInstances);
		EXPECT_EQ(Utf8(LoadedGraphNode->GetNodeTitle(ENodeTitleType::FullTitle).ToString()), "ABP_Sub\nLinked Anim Graph");
		EXPECT_EQ(Utf8(LoadedLayerNode->Node.Layer.ToString()), "FullBody");
		EXPECT_EQ(Utf8(LoadedLayerNode->InterfaceGuid.ToString()), "0A1B2C3D4E5F60718293A4B5C6D7E8F9");
	}

	// The main Blueprint has no skeleton throughout, and the cases vary the linked one. A fresh
	// paste of the same text is made for each, since pasting is the moment at which the class is
	// kept or dropped.
	TEST_F(LinkedAnimGraphNodesTest, APastedNodeLetsGoOfALinkedBlueprintMadeForAnotherSkeleton)
	{
		const FString Text = TEXT("Begin Object Class=/Script/AnimGraph.AnimGraphNode_LinkedAnimGraph Name=\"AnimGraphNode_LinkedAnimGraph_0\"\n"
								  "   Node=(InstanceClass=\"/Script/Engine.AnimBlueprintGeneratedClass'/Game/ABP_Sub.ABP_Sub_C'\")\n"
								  "   NodeGuid=0123456789ABCDEF0123456789ABCDEF\nEnd Object\n");
		const struct
		{
			const TCHAR* Why;
			// The skeletons are created inside the linked Blueprint, so they live in its package
			// and need no unloading of their own.
			USkeleton* LinkedSkeleton;
			bool bLinkedIsTemplate;
			bool bKept;
		} Cases[] = {
			{TEXT("the same (no) skeleton"), nullptr, false, true},
			{TEXT("another skeleton"), NewObject<USkeleton>(Linked, TEXT("SK_Other")), false, false},
			{TEXT("another skeleton, but a template runs anywhere"), NewObject<USkeleton>(Linked, TEXT("SK_Template")), true, true},
		};
		for (const auto& Case : Cases)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(Case.Why));
			// Both settings are written for every case, including null and false, so nothing
			// carries over from the case before. They have to be in place before the paste, which
			// reads them.
			Linked->TargetSkeleton = Case.LinkedSkeleton;
			Linked->bIsTemplate = Case.bLinkedIsTemplate;
			UAnimGraphNode_LinkedAnimGraph* Node = Cast<UAnimGraphNode_LinkedAnimGraph>(PasteOne(AnimGraph, Text));
			ASSERT_NE(Node, nullptr);
			// With SK_Other and no template flag the reference becomes null, and the title shrinks
			// to its second line, Linked Anim Graph. With SK_Template the skeletons differ just as
			// much, but the template flag lets the class stay.
			EXPECT_EQ(Node->Node.InstanceClass.Get(), Case.bKept ? Linked->GeneratedClass.Get() : nullptr);
			EXPECT_EQ(Utf8(Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString()), Case.bKept ? "ABP_Sub\nLinked Anim Graph" : "Linked Anim Graph");
			Node->DestroyNode();
		}
	}

	// Moves one node through four states: no class, a class, no class again and the class back.
	// The records made in the second state must survive the third for the last one to restore the
	// pin.
	TEST_F(LinkedAnimGraphNodesTest, PinsFollowTheLinkedClassAndItsRecordsOutliveItsLoss)
	{
		// Speed is editable on instances, so its pin shows at first; Weight is not, so its record starts hidden.
		FEdGraphPinType FloatPin(UEdGraphSchema_K2::PC_Real, UEdGraphSchema_K2::PC_Float, nullptr, EPinContainerType::None, false, FEdGraphTerminalType());
		FBlueprintEditorUtils::AddMemberVariable(Linked, TEXT("Weight"), FloatPin);
		*FBlueprintEditorUtils::GetBlueprintVariablePropertyFlags(Linked, TEXT("Speed")) &= ~uint64(CPF_DisableEditOnInstance);
		// The statement above clears one bit in the variable's description and leaves the other
		// flags alone. The property in the generated class, which the node reads, gets the change
		// from this compile.
		FKismetEditorUtilities::CompileBlueprint(Linked);

		UAnimGraphNode_LinkedAnimGraph* Node = AddTestNode<UAnimGraphNode_LinkedAnimGraph>(AnimGraph);
		EXPECT_EQ(Utf8(NodeTextTest::DescribeDeclaredPins(Node)), "out Pose: struct PoseLink") << "no class, no pins of one";
		EXPECT_EQ(Utf8(Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString()), "Linked Anim Graph");

		Node->Node.InstanceClass = Linked->GeneratedClass.Get();
		// One event object serves all the changes of the class below, as it names the property and
		// not a value.
		FPropertyChangedEvent Changed(FAnimNode_LinkedAnimGraph::StaticStruct()->FindPropertyByName(TEXT("InstanceClass")));
		Node->PostEditChangeProperty(Changed);
		EXPECT_EQ(Utf8(NodeTextTest::DescribeDeclaredPins(Node)), "out Pose: struct PoseLink\nin Speed: real/float");
		const FString Written = NodeTextTest::ExportText({Node});
		// The search text ends before the closing bracket of the reference, because a MemberGuid
		// may follow the name.
		EXPECT_TRUE(Written.Contains(TEXT("   FunctionReference=(MemberParent=\"/Script/Engine.AnimBlueprintGeneratedClass'/Game/ABP_Sub.ABP_Sub_C'\",MemberName=\"AnimGraph\"")))
			<< "the reference names the linked Blueprint's class, not its skeleton class\n" << TCHAR_TO_UTF8(*Written);
		EXPECT_TRUE(Written.Contains(TEXT("   CustomPinProperties(0)=(PropertyName=\"Speed\",PropertyFriendlyName=\"Speed\",PropertyTooltip=\"Speed\",CategoryName=\"Default\",bShowPin=True,bCanToggleVisibility=True)\n"
										 "   CustomPinProperties(1)=(PropertyName=\"Weight\",PropertyFriendlyName=\"Weight\",PropertyTooltip=\"Weight\",CategoryName=\"Default\",bCanToggleVisibility=True)\n")))
			<< TCHAR_TO_UTF8(*Written);

		// Without a class the node keeps its records (as when the linked Blueprint is not loaded), and makes no pins from them.
		Node->Node.InstanceClass = nullptr;
		// Clearing the class removes the Speed pin but not its record. Speed was not linked, so no
		// orphaned pin is left behind either.
		Node->PostEditChangeProperty(Changed);
		EXPECT_EQ(Utf8(NodeTextTest::DescribeDeclaredPins(Node)), "out Pose: struct PoseLink");
		EXPECT_TRUE(NodeTextTest::ExportText({Node}).Contains(TEXT("CustomPinProperties(1)=(PropertyName=\"Weight\""), ESearchCase::CaseSensitive));
		// The anim graph of no class is looked for in self; the reference keeps the id of the linked class's anim graph.
		const FString SelfReference = FString::Printf(TEXT("   FunctionReference=(MemberName=\"AnimGraph\",MemberGuid=%s,bSelfContext=True)\n"), *Linked->FunctionGraphs[0]->GraphGuid.ToString());
		// The graph's id differs from run to run, so the expected line is put together from the
		// linked graph itself. MemberParent is gone and bSelfContext has taken its place, while
		// the id is still that of the linked graph.
		EXPECT_TRUE(NodeTextTest::ExportText({Node}).Contains(SelfReference, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*NodeTextTest::ExportText({Node}));

		// The class back: the shown record makes its pin again.
		Node->Node.InstanceClass = Linked->GeneratedClass.Get();
		Node->PostEditChangeProperty(Changed);
		EXPECT_EQ(Utf8(NodeTextTest::DescribeDeclaredPins(Node)), "out Pose: struct PoseLink\nin Speed: real/float");
	}

	// Covers two sets of compile errors on one Blueprint: first a linked graph node aimed at
	// different classes, then pairs of layer nodes. An empty expected string means that the
	// compile must report nothing.
	TEST_F(LinkedAnimGraphNodesTest, CompilingGivesTheEditorsLinkedInstanceAndLayerErrors)
	{
		USkeleton* Skeleton = NewObject<USkeleton>(Blueprint, TEXT("SK_Mannequin"));
		// In the last case the node targets the Blueprint that contains it. One such node gives
		// two messages, one for the loop in the chain and one for the class it is inside. The
		// linked Blueprint plays no part there, so its skeleton is merely set back to the matching
		// one.
		const struct
		{
			const TCHAR* Why;
			UClass* Target;
			USkeleton* TargetSkeleton;
			const char* Messages;
		} GraphCases[] = {
			{TEXT("same skeleton"), Linked->GeneratedClass, Skeleton, ""},
			{TEXT("the linked Blueprint's skeleton differs"), Linked->GeneratedClass, NewObject<USkeleton>(Linked, TEXT("SK_Other")),
				"Linked instance node  ABP_Sub  targets instance class  ABP Sub  which is incompatible."},
			{TEXT("no class: the node runs nothing, which the engine allows"), nullptr, Skeleton, ""},
			{TEXT("its own class"), Blueprint->GeneratedClass, Skeleton,
				"Detected loop in linked instance chain starting at  ABP_Main  inside class  ABP Main\n"
				"Linked instance node  ABP_Main  targets instance class  ABP Main  which it is inside, this would cause a loop."},
		};
		Blueprint->TargetSkeleton = Skeleton;
		UAnimGraphNode_LinkedAnimGraph* Node = AddTestNode<UAnimGraphNode_LinkedAnimGraph>(AnimGraph);
		// The node is linked to the output so that the compile reaches it; a node that feeds
		// nothing would not take part in the result.
		NodeTextTest::Link(Node, TEXT("Pose"), FindTestNode<UAnimGraphNode_Root>(AnimGraph), TEXT("Result"));
		for (const auto& Case : GraphCases)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(Case.Why));
			// No change event follows here, as the test is about what the compile makes of the
			// class and not about the pins.
			Node->Node.InstanceClass = Case.Target;
			Linked->TargetSkeleton = Case.TargetSkeleton;
			EXPECT_EQ(Utf8(NodeTextTest::Compile(Blueprint)), Case.Messages);
		}
		Node->DestroyNode();

		// Two layer nodes feeding the output through a blend: each is compiled and checked.
		const auto PasteLayer = [this](const TCHAR* Layer, const TCHAR* Guid)
		{
			// The layer name is written into both the node and its function reference, so the two
			// agree. Both nodes are pasted under the same object name and given different ids, and
			// the text None is read as the empty name.
			return PasteOne(AnimGraph, FString::Printf(TEXT("Begin Object Class=/Script/AnimGraph.AnimGraphNode_LinkedAnimLayer Name=\"AnimGraphNode_LinkedAnimLayer_0\"\n"
												 "   Node=(Layer=\"%s\")\n   FunctionReference=(MemberName=\"%s\",bSelfContext=True)\n   NodeGuid=%s\nEnd Object\n"),
				Layer, Layer, Guid));
		};
		// No graph for either layer is made in this test, and the first case still expects
		// silence. In the last case each of the two nodes finds the other using FullBody, so the
		// same message appears twice, once per node.
		const struct
		{
			const TCHAR* Why;
			const TCHAR* FirstLayer;
			const TCHAR* SecondLayer;
			const char* Messages;
		} LayerCases[] = {
			{TEXT("two layers"), TEXT("FullBody"), TEXT("UpperBody"), ""},
			{TEXT("no layer"), TEXT("FullBody"), TEXT("None"), "Linked anim layer node  None  does not specify a layer."},
			{TEXT("the same layer twice"), TEXT("FullBody"), TEXT("FullBody"),
				"Linked anim layer node  FullBody  is also used by graph 'AnimGraph', layers can be used only once in an animation blueprint.\n"
				"Linked anim layer node  FullBody  is also used by graph 'AnimGraph', layers can be used only once in an animation blueprint."},
		};
		for (const auto& Case : LayerCases)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(Case.Why));
			UEdGraphNode* Blend = AddTestNode<UAnimGraphNode_TwoWayBlend>(AnimGraph);
			UEdGraphNode* First = PasteLayer(Case.FirstLayer, TEXT("0000000000000000000000000000000A"));
			UEdGraphNode* Second = PasteLayer(Case.SecondLayer, TEXT("0000000000000000000000000000000B"));
			ASSERT_TRUE(First && Second);
			NodeTextTest::Link(First, TEXT("Pose"), Blend, TEXT("A"));
			NodeTextTest::Link(Second, TEXT("Pose"), Blend, TEXT("B"));
			NodeTextTest::Link(Blend, TEXT("Pose"), FindTestNode<UAnimGraphNode_Root>(AnimGraph), TEXT("Result"));
			EXPECT_EQ(Utf8(NodeTextTest::Compile(Blueprint)), Case.Messages);
			for (UEdGraphNode* Each : {Blend, First, Second})
			{
				// The nodes must go before the next case. A FullBody node left behind would count
				// as a second use of that layer and add messages to cases that do not expect them.
				Each->DestroyNode();
			}
		}
	}

	/** The compile's messages, one a line, each after its severity ("Error: ..."). */
	std::string CompileMessages(UBlueprint* Blueprint)
	{
		// The log is passed to the compile by pointer and collects its messages, which are then
		// read in the order they were reported. The order is part of what the callers compare.
		FCompilerResultsLog Results;
		FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Results);
		TArray<FString> Lines;
		for (const TSharedRef<FTokenizedMessage>& Message : Results.Messages)
		{
			// Any severity other than error or warning is written as Info. A note would thus also
			// break an expectation of no messages.
			const TCHAR* Severity = Message->GetSeverity() == EMessageSeverity::Error ? TEXT("Error")
				: Message->GetSeverity() == EMessageSeverity::Warning				  ? TEXT("Warning")
																					  : TEXT("Info");
			Lines.Add(FString::Printf(TEXT("%s: %s"), Severity, *Message->ToText().ToString()));
		}
		// Joining puts line breaks between messages but none after the last. No messages at all
		// give an empty string, which callers use to expect a clean compile.
		return Utf8(FString::Join(Lines, TEXT("\n")));
	}

	/**
	 * Gives the Blueprint the layer FullBody with RootCount outputs and an input pose of each name, named directly, as
	 * a text written elsewhere may name them:
	 *
	 *   [Input Pose Names[0]] ... [Input Pose Names[N-1]]   [Output Pose] x RootCount
	 */
	UEdGraph* AddLayer(UAnimBlueprint* Blueprint, int32 RootCount, const TArray<const TCHAR*>& Names)
	{
		UEdGraph* Layer = FBlueprintEditorUtils::CreateNewGraph(Blueprint, TEXT("FullBody"), UAnimationGraph::StaticClass(), UAnimationGraphSchema::StaticClass());
		FBlueprintEditorUtils::AddDomainSpecificGraph(Blueprint, Layer);
		// Adding the graph has already given it one output, so counting starts at 1: a RootCount
		// of 3 adds two more, and 1 adds none. A RootCount of 0 skips the loop and has that one
		// output removed below.
		for (int32 Index = 1; Index < RootCount; ++Index)
		{
			AddTestNode<UAnimGraphNode_Root>(Layer);
		}
		if (RootCount == 0)
		{
			FindTestNode<UAnimGraphNode_Root>(Layer)->DestroyNode();
		}
		for (const TCHAR* Name : Names)
		{
			// The name is written after placement and without a change event, so nothing makes it
			// unique. That is what lets a caller ask for the same name twice.
			AddTestNode<UAnimGraphNode_LinkedInputPose>(Layer)->Node.Name = Name;
		}
		return Layer;
	}

	TEST_F(LinkedAnimGraphNodesTest, CompilingReportsAGraphWithoutOneOutputAndInputPosesOfOneName)
	{
		// Surplus outputs are each reported against the first, so 3 outputs give 2 messages.
		// Duplicate poses are reported per ordered pair, n times n-1: 2 of one name give 2
		// messages and 3 give 6. A pose with a name of its own, such as Upper, adds none. Without
		// any output the graph is given up before its poses are compared, so that case has a
		// single message.
		const struct
		{
			const TCHAR* Why;
			int32 RootCount;
			TArray<const TCHAR*> Names;
			const char* Messages;
		} Cases[] = {
			{TEXT("one output, poses of their own names"), 1, {TEXT("InPose"), TEXT("Upper")}, ""},
			{TEXT("no output: the layer makes no function"), 0, {TEXT("InPose")}, "Error: Could not find a root node for the graph  FullBody"},
			{TEXT("no output: its poses are not compared"), 0, {TEXT("InPose"), TEXT("InPose")}, "Error: Could not find a root node for the graph  FullBody"},
			{TEXT("an output too many, each further one named with the first"), 3, {},
				"Error: Expected only one root node in graph  FullBody , but found both  Output Pose  and  Output Pose\n"
				"Error: Expected only one root node in graph  FullBody , but found both  Output Pose  and  Output Pose"},
			{TEXT("two poses of one name: each ordered pair is reported"), 1, {TEXT("InPose"), TEXT("Upper"), TEXT("InPose")},
				"Error: Found duplicate input node  Input Pose  in graph  FullBody\n"
				"Error: Found duplicate input node  Input Pose  in graph  FullBody"},
			{TEXT("names compared as names, without case"), 1, {TEXT("InPose"), TEXT("inpose")},
				"Error: Found duplicate input node  Input Pose  in graph  FullBody\n"
				"Error: Found duplicate input node  Input Pose  in graph  FullBody"},
			{TEXT("three of one name: six pairs"), 1, {TEXT("InPose"), TEXT("InPose"), TEXT("InPose")},
				"Error: Found duplicate input node  Input Pose  in graph  FullBody\n"
				"Error: Found duplicate input node  Input Pose  in graph  FullBody\n"
				"Error: Found duplicate input node  Input Pose  in graph  FullBody\n"
				"Error: Found duplicate input node  Input Pose  in graph  FullBody\n"
				"Error: Found duplicate input node  Input Pose  in graph  FullBody\n"
				"Error: Found duplicate input node  Input Pose  in graph  FullBody"},
			{TEXT("outputs before poses"), 2, {TEXT("InPose"), TEXT("InPose")},
				"Error: Expected only one root node in graph  FullBody , but found both  Output Pose  and  Output Pose\n"
				"Error: Found duplicate input node  Input Pose  in graph  FullBody\n"
				"Error: Found duplicate input node  Input Pose  in graph  FullBody"},
		};
		for (const auto& Case : Cases)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(Case.Why));
			UEdGraph* Layer = AddLayer(Blueprint, Case.RootCount, Case.Names);
			EXPECT_EQ(CompileMessages(Blueprint), Case.Messages);
			// The function depends on there being an output and not on a compile without errors:
			// duplicate poses or surplus outputs still leave a FullBody function in the class.
			EXPECT_EQ(Blueprint->GeneratedClass->FindFunctionByName(TEXT("FullBody")) != nullptr, Case.RootCount > 0);
			// Each case makes its layer under the name FullBody, so the graph is removed to free
			// the name and to keep its errors out of the next compile.
			FBlueprintEditorUtils::RemoveGraph(Blueprint, Layer);
		}
	}

	// Puts faults of different kinds into two graphs at once, so that the order of the messages
	// shows the order of the checks.
	TEST_F(LinkedAnimGraphNodesTest, TheGraphChecksComeFirstInGraphOrderAndOutliveASave)
	{
		// The anim graph without its output, and a layer with two poses of one name whose output takes the pose of a
		// layer node that names no layer, which the compile reports as it compiles the anim nodes, after the graph checks.
		UEdGraph* Layer = AddLayer(Blueprint, 1, {TEXT("InPose"), TEXT("InPose")});
		FindTestNode<UAnimGraphNode_Root>(AnimGraph)->DestroyNode();
		// The layer node is used as placed, with no layer chosen, hence the None in its message.
		// It has to feed the output of FullBody, or the compile would not get to it.
		NodeTextTest::Link(AddTestNode<UAnimGraphNode_LinkedAnimLayer>(Layer), TEXT("Pose"), FindTestNode<UAnimGraphNode_Root>(Layer), TEXT("Result"));
		// The anim graph comes before the layer in the Blueprint's list of graphs, so its missing
		// output is reported first. The two duplicate messages for FullBody follow, and the node's
		// own error comes last.
		const char* Expected =
			"Error: Could not find a root node for the graph  AnimGraph\n"
			"Error: Found duplicate input node  Input Pose  in graph  FullBody\n"
			"Error: Found duplicate input node  Input Pose  in graph  FullBody\n"
			"Error: Linked anim layer node  None  does not specify a layer.";
		EXPECT_EQ(CompileMessages(Blueprint), Expected);
		EXPECT_EQ(Blueprint->Status, BS_Error);

		UAnimBlueprint* Reloaded = SaveAndReload(Blueprint);
		ASSERT_NE(Reloaded, nullptr);
		// The same messages after a reload mean that the loaded poses keep their equal names and
		// are not made unique on the way in.
		EXPECT_EQ(CompileMessages(Reloaded), Expected);
	}

	// Sets the group on the output node, compiles, and reads the category from the function that
	// results. The anim graph and a layer differ in one point: the default group gives the anim
	// graph no category but gives the layer DefaultSharedGroup.
	TEST_F(LinkedAnimGraphNodesTest, AGraphsFunctionTakesItsCategoryFromItsOutputsLayerGroup)
	{
		const FName Default = FAnimNode_Root::DefaultSharedGroup;
		// A null Category stands for a function without that metadata key, which is not the same
		// as a key with an empty value.
		const struct
		{
			const TCHAR* Why;
			bool bAnimGraph;
			FName Group;
			const char* Category;
		} Cases[] = {
			{TEXT("the anim graph in the default group"), true, Default, nullptr},
			{TEXT("the anim graph in no group"), true, NAME_None, nullptr},
			{TEXT("the anim graph in a group"), true, TEXT("Upper Body"), "Upper Body"},
			{TEXT("a layer in the default group, which is a category as any other"), false, Default, "DefaultSharedGroup"},
			{TEXT("a layer in no group"), false, NAME_None, nullptr},
			{TEXT("a layer in a group"), false, TEXT("Upper Body"), "Upper Body"},
		};
		// One layer serves all the cases, including those about the anim graph. It has its single
		// output, so the compiles have nothing to report.
		UEdGraph* Layer = AddLayer(Blueprint, 1, {});
		for (const auto& Case : Cases)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(Case.Why));
			UEdGraph* Graph = Case.bAnimGraph ? AnimGraph : Layer;
			FindTestNode<UAnimGraphNode_Root>(Graph)->Node.SetGroup(Case.Group);
			EXPECT_EQ(CompileMessages(Blueprint), "");
			// The function exists in both the full class and the skeleton class, and both have to
			// carry the metadata.
			for (UClass* Class : {Blueprint->GeneratedClass.Get(), Blueprint->SkeletonGeneratedClass.Get()})
			{
				const UFunction* Function = Class->FindFunctionByName(Graph->GetFName());
				ASSERT_NE(Function, nullptr);
				// GetMetaData returns an empty string for a missing key, so on its own it could
				// not tell no category from an empty one. The key's presence is therefore checked
				// separately.
				EXPECT_EQ(Function->HasMetaData(TEXT("Category")), Case.Category != nullptr);
				EXPECT_EQ(Utf8(Function->GetMetaData(TEXT("Category"))), Case.Category ? Case.Category : "");
				EXPECT_EQ(Utf8(Function->GetMetaData(TEXT("AnimBlueprintFunction"))), "true");
			}
			// The group goes back to the default, so the next case changes one graph while the
			// other is in its initial state.
			FindTestNode<UAnimGraphNode_Root>(Graph)->Node.SetGroup(Default);
		}

		// The group is saved with the output; the loaded Blueprint's function takes it again.
		FindTestNode<UAnimGraphNode_Root>(Layer)->Node.SetGroup(TEXT("Locomotion"));
		// The last compile in this test saw the layer in the group Upper Body. Locomotion was set
		// after it, so finding that name in the reloaded Blueprint's function shows that it came
		// from the saved output node.
		UAnimBlueprint* Reloaded = SaveAndReload(Blueprint);
		ASSERT_NE(Reloaded, nullptr);
		EXPECT_EQ(CompileMessages(Reloaded), "");
		const UFunction* Function = Reloaded->GeneratedClass->FindFunctionByName(TEXT("FullBody"));
		ASSERT_NE(Function, nullptr);
		EXPECT_EQ(Utf8(Function->GetMetaData(TEXT("Category"))), "Locomotion");
	}
}
