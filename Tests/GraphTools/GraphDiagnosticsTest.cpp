/*
 * Tests the checks that report dead exec chains and unconnected nodes, and how a compile reply
 * carries such chains beside the compiler's messages. The base fixture makes a new actor Blueprint
 * for each test, and its helpers add nodes to the first event graph and wire them. Unreachable and
 * Orphan build the expected texts from the live nodes, so whole messages are compared. The derived
 * fixture also loads the module and runs the compile handler on a worker thread while the test
 * thread pumps. A node class defined here supplies messages of known severities.
 */
#include "AssetTestUtils.h"
#include "EdGraphNode_Comment.h"
#include "EdGraphSchema_K2.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "GameThreadPump.h"
#include "GraphTools/OrlixAIGraphDiagnostics.h"
#include "K2Node.h"
#include "K2Node_CallFunction.h"
#include "K2Node_CustomEvent.h"
#include "LoopbackHttp.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIModule.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTestProject.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "StringPrinters.h"
#include "UObject/IntrinsicReflection.h"
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

/** A node whose compile check reports a warning, a performance warning and a note, and an error when asked to. */
class UGraphToolsSeverityNode : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UGraphToolsSeverityNode, UK2Node, CLASS_Native, TEXT("/Script/OrlixTests"))

public:
	UGraphToolsSeverityNode() = default;
	/** Only an exec output: the compile starts a chain from it, so validates it, though it is no event. */
	void AllocateDefaultPins() override { CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Then); }
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override { return FText::FromString(TEXT("Severity Node")); }
	void ValidateNodeDuringCompilation(FCompilerResultsLog& MessageLog) const override
	{
		// The order of these calls matters: the compile test expects the severities in the order
		// logged here. The compiler log replaces @@ with a reference to the node passed along.
		MessageLog.Warning(TEXT("@@ looks odd"), this);
		MessageLog.Message(EMessageSeverity::PerformanceWarning, TEXT("@@ runs on every frame"), this);
		MessageLog.Note(TEXT("@@ was checked"), this);
		if (bReportError)
		{
			MessageLog.Error(TEXT("@@ is broken"), this);
		}
	}

	// Off at first, so one node serves both compiles of the test: the first succeeds, then the
	// test sets this and compiles again.
	bool bReportError = false;
};

// The intrinsic macros register the class with the object system from this source alone, with no
// generated header.
IMPLEMENT_CORE_INTRINSIC_CLASS(UGraphToolsSeverityNode, UK2Node, {})

namespace
{
	class GraphDiagnosticsTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			LoadEditorModules();
			Blueprint = MakeTestBlueprint(TEXT("/Game/Tests/BP_Diagnostics"), AActor::StaticClass());
			ASSERT_NE(Blueprint, nullptr);
			Graph = Blueprint->UbergraphPages[0];
		}

		// The tests share one package path, so the Blueprint has to go before the next test makes
		// its own there.
		void TearDown() override { UnloadTestPackage(TEXT("/Game/Tests/BP_Diagnostics")); }

		UK2Node_CallFunction* AddPrint()
		{
			UK2Node_CallFunction* Call = AddEmptyTestNode<UK2Node_CallFunction>(Graph);
			const UClass* Library = FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetSystemLibrary"));
			// The function has to be set before AllocateDefaultPins, because a call node makes its
			// pins from the function's signature.
			Call->SetFromFunction(Library->FindFunctionByName(TEXT("PrintString")));
			Call->CreateNewGuid();
			Call->AllocateDefaultPins();
			return Call;
		}

		UK2Node_CustomEvent* AddEvent(const TCHAR* Name)
		{
			UK2Node_CustomEvent* Event = AddTestNode<UK2Node_CustomEvent>(Graph);
			Event->CustomFunctionName = Name;
			return Event;
		}

		static void Wire(UEdGraphNode* From, UEdGraphNode* To)
		{
			// FindPin returns null for a missing pin, so From needs a 'then' output and To an
			// 'execute' input. The severity node has only the output and can therefore never be
			// To.
			From->FindPin(UEdGraphSchema_K2::PN_Then, EGPD_Output)->MakeLinkTo(To->FindPin(UEdGraphSchema_K2::PN_Execute, EGPD_Input));
		}

		FScopedTestProject Project;
		UBlueprint* Blueprint = nullptr;
		UEdGraph* Graph = nullptr;
	};

	// Builds the whole expected warning. Downstream counts the nodes behind Head without Head
	// itself: 1 gives "it and 1 downstream node(s) can never execute", and 0 drops the clause,
	// giving "it can never execute".
	FString Unreachable(const UEdGraph* Graph, const UEdGraphNode* Head, int32 Downstream)
	{
		const FString DownstreamText = Downstream > 0 ? FString::Printf(TEXT(" and %d downstream node(s)"), Downstream) : FString();
		return FString::Printf(TEXT("UNREACHABLE EXEC PATH in '%s': nothing connects to exec input 'execute' of '%s' (%s) \u2014 it%s can never execute. ")
								   TEXT("Wire an exec output into it (edit_blueprint connect) or delete the dead path."),
			*Graph->GetName(), *Head->GetName(), *Head->GetNodeTitle(ENodeTitleType::ListView).ToString(), *DownstreamText);
	}

	FString Orphan(const UEdGraphNode* Node)
	{
		// The title here is the node's full title, while the unreachable text uses its list title.
		// The two can differ for one node, so the helpers cannot share it.
		return FString::Printf(TEXT("ORPHANED NODE: '%s' (%s) has no connections \u2014 consider deleting it with edit_blueprint delete_node"), *Node->GetName(),
			*Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString());
	}
}

TEST_F(GraphDiagnosticsTest, AWiredChainNothingReachesIsReportedOnceAtItsHead)
{
	UK2Node_CallFunction* First = AddPrint();
	UK2Node_CallFunction* Second = AddPrint();
	Wire(First, Second);
	// Second has an incoming link, so it gets no line of its own and appears only as the 1
	// downstream node of First.
	EXPECT_EQ(DetectUnreachableExecNodes(Graph), TArray<FString>({Unreachable(Graph, First, 1)}));

	Wire(AddEvent(TEXT("Start")), First);
	EXPECT_TRUE(DetectUnreachableExecNodes(Graph).IsEmpty());
}

TEST_F(GraphDiagnosticsTest, ChainsWithoutAHeadReportEveryDeadNode)
{
	const struct
	{
		bool bLoop;
		const TCHAR* Reason;
	} Cases[] = {
		{false, TEXT("fed only by a disabled event: disabled nodes are no entry points and never reported")},
		{true, TEXT("a closed loop: each node stands for the loop")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		// Both cases use the same graph, and the dead chain of the first pass would otherwise be
		// reported again in the second.
		Graph->Nodes.Reset();
		UK2Node_CallFunction* First = AddPrint();
		UK2Node_CallFunction* Second = AddPrint();
		Wire(First, Second);
		if (Case.bLoop)
		{
			Wire(Second, First);
			// In the loop each node has the other behind it, so both lines say 1. The walk does
			// not count its starting node again when the loop leads back to it.
			EXPECT_EQ(DetectUnreachableExecNodes(Graph), TArray<FString>({Unreachable(Graph, First, 1), Unreachable(Graph, Second, 1)}));
		}
		else
		{
			UK2Node_CustomEvent* Event = AddEvent(TEXT("Off"));
			Event->SetEnabledState(ENodeEnabledState::Disabled);
			Wire(Event, First);
			// First still has Second behind it, which gives 1, and Second has nothing behind it,
			// which gives 0. The disabled event gets no line.
			EXPECT_EQ(DetectUnreachableExecNodes(Graph), TArray<FString>({Unreachable(Graph, First, 1), Unreachable(Graph, Second, 0)}));
		}
	}
}

TEST_F(GraphDiagnosticsTest, OrphansAreNodesWithoutVisibleLinksExceptComments)
{
	// Empties the graph so that the exact lists below do not depend on nodes the new Blueprint may
	// have come with. The lists name nodes in the order they were added.
	Graph->Nodes.Reset();
	UK2Node_CallFunction* Lone = AddPrint();
	AddTestNode<UEdGraphNode_Comment>(Graph);
	UK2Node_CallFunction* First = AddPrint();
	UK2Node_CallFunction* Second = AddPrint();
	UK2Node_CallFunction* Third = AddPrint();
	Wire(First, Second);
	// Second and Third are linked only through pins the user cannot see.
	Second->FindPin(UEdGraphSchema_K2::PN_Then, EGPD_Output)->MakeLinkTo(Third->FindPin(UEdGraphSchema_K2::PN_Execute, EGPD_Input));
	Second->FindPin(UEdGraphSchema_K2::PN_Then, EGPD_Output)->bHidden = true;
	Third->FindPin(UEdGraphSchema_K2::PN_Execute, EGPD_Input)->bHidden = true;

	// Second keeps a visible link from First and so is no orphan. Third's only link is between
	// hidden pins, so it counts as unconnected.
	EXPECT_EQ(DetectOrphanedNodes(Graph), TArray<FString>({Orphan(Lone), Orphan(Third)}));
	// The exec walk does follow hidden pins: First has both Second and Third behind it, hence 2.
	EXPECT_EQ(DetectUnreachableExecNodes(Graph), TArray<FString>({Unreachable(Graph, First, 2)})) << "an unlinked node is left to the orphan check";

	// A starting event placed for a new Blueprint waits unwired by design; once the user enables one, it counts.
	UK2Node_CustomEvent* Starting = AddEvent(TEXT("Starting"));
	Starting->MakeAutomaticallyPlacedGhostNode();
	EXPECT_EQ(DetectOrphanedNodes(Graph), TArray<FString>({Orphan(Lone), Orphan(Third)}));
	Starting->SetEnabledState(ENodeEnabledState::Enabled);
	EXPECT_EQ(DetectOrphanedNodes(Graph), TArray<FString>({Orphan(Lone), Orphan(Third), Orphan(Starting)}));
}

// Adds the loaded module to the Blueprint fixture. The members below are constructed before SetUp
// runs and destroyed after TearDown, so the home folder, port and token are in place for as long
// as the module is loaded. TearDown undoes SetUp in reverse, unloading the module before the
// Blueprint.
class GraphToolCompileTest : public GraphDiagnosticsTest
{
protected:
	void SetUp() override
	{
		GraphDiagnosticsTest::SetUp();
		ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("OrlixAI")), nullptr);
	}
	void TearDown() override
	{
		FModuleManager::Get().UnloadModule(TEXT("OrlixAI"));
		GraphDiagnosticsTest::TearDown();
	}

	/** The compile tool's reply, called in process from a worker thread while this thread pumps the game thread. */
	TSharedPtr<FJsonObject> CompileFromWorker()
	{
		TSharedRef<FJsonObject> Args = MakeShared<FJsonObject>();
		Args->SetStringField(TEXT("blueprint"), TEXT("/Game/Tests/BP_Diagnostics"));
		FString Reply;
		// The worker fills Reply before it sets this flag, and the test thread reads Reply only
		// after the join, so the string needs no lock.
		std::atomic<bool> bDone = false;
		std::thread Worker([&] {
			Reply = FOrlixAIModule::Get().ExecuteHandlerDirect(&FOrlixAIModule::HandleCompile, Args);
			bDone = true;
		});
		// Pumping has to come before the join, or work the handler hands to the game thread could
		// never run. A failed wait is only recorded, so the join is still reached; destroying a
		// thread that was not joined would end the program.
		EXPECT_TRUE(PumpGameThreadUntil([&] { return bDone.load(); }));
		Worker.join();
		// The in-process path marks any reply holding "success": false, the data's own included.
		bFailureMarked = Reply.RemoveFromStart(TEXT("<tool_use_error>")) && Reply.RemoveFromEnd(TEXT("</tool_use_error>"));
		TSharedPtr<FJsonObject> Envelope;
		EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Reply), Envelope)) << TCHAR_TO_UTF8(*Reply);
		// This is the envelope's flag, which says that the call worked. The data has a "success"
		// of its own for the compile, and that one may be false here.
		EXPECT_TRUE(Envelope.IsValid() && Envelope->GetBoolField(TEXT("success"))) << TCHAR_TO_UTF8(*Reply);
		const TSharedPtr<FJsonObject>* Data = nullptr;
		// An empty object in place of null lets the callers dereference the result after a failure
		// has been recorded.
		return Envelope.IsValid() && Envelope->TryGetObjectField(TEXT("data"), Data) ? *Data : MakeShared<FJsonObject>();
	}

	static TArray<FString> Severities(const FJsonObject& Data)
	{
		TArray<FString> Result;
		for (const TSharedPtr<FJsonValue>& Message : Data.GetArrayField(TEXT("messages")))
		{
			Result.Add(Message->AsObject()->GetStringField(TEXT("severity")));
		}
		return Result;
	}

	// Overwritten by each CompileFromWorker call: true when the last reply came wrapped in the
	// error tags.
	bool bFailureMarked = false;
	FScopedHomeDirectory Home;
	FScopedEnvironmentVariable PortVariable{TEXT("ORLIXAI_PORT"), *FString::FromInt(FindFreeLoopbackPort())};
	// The server reads its token once per process; every suite of this program uses the same one.
	FScopedEnvironmentVariable TokenVariable{TEXT("ORLIXAI_SERVER_TOKEN"), TEXT("graph-tools-token")};
};

TEST_F(GraphToolCompileTest, ReportsSeveritiesCountsAndUnreachableChains)
{
	UK2Node_CallFunction* First = AddPrint();
	Wire(First, AddPrint());
	// This node has no exec input, so it is not reported as an unreachable chain, and the count of
	// one chain below holds.
	UGraphToolsSeverityNode* Checked = AddTestNode<UGraphToolsSeverityNode>(Graph);
	// Without an event the compile drops the event graph before it validates its nodes.
	AddEvent(TEXT("Idle"));

	const TSharedPtr<FJsonObject> Warned = CompileFromWorker();
	EXPECT_TRUE(Warned->GetBoolField(TEXT("success")));
	EXPECT_EQ(Warned->GetStringField(TEXT("status")), TEXT("compiled"));
	EXPECT_EQ(Warned->GetNumberField(TEXT("errors")), 0);
	EXPECT_EQ(Warned->GetNumberField(TEXT("warnings")), 1) << "performance warnings and notes count as neither";
	// One entry for each message, in the order the node logs them: the warning stays a warning,
	// and the performance warning and the note both become info.
	const TArray<FString> Expected = {TEXT("warning"), TEXT("info"), TEXT("info")};
	EXPECT_EQ(Severities(*Warned), Expected);
	const TArray<TSharedPtr<FJsonValue>>& Chains = Warned->GetArrayField(TEXT("unreachable_node_warnings"));
	ASSERT_EQ(Chains.Num(), 1);
	EXPECT_EQ(Chains[0]->AsString(), Unreachable(Graph, First, 1));
	EXPECT_FALSE(bFailureMarked);

	Checked->bReportError = true;
	// With an event feeding First the only dead chain is gone, so the field is expected to be
	// absent, not an empty array.
	Wire(AddEvent(TEXT("Start")), First);
	const TSharedPtr<FJsonObject> Failed = CompileFromWorker();
	EXPECT_FALSE(Failed->GetBoolField(TEXT("success"))) << "a failed compile is a successful call whose data says so";
	EXPECT_EQ(Failed->GetStringField(TEXT("status")), TEXT("error"));
	EXPECT_GE(Failed->GetNumberField(TEXT("errors")), 1);
	EXPECT_FALSE(Failed->HasField(TEXT("unreachable_node_warnings")));
	EXPECT_TRUE(bFailureMarked);
}
