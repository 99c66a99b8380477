/*
 * Tests how Blueprint event dispatcher nodes are offered in the menu, placed, pasted from text,
 * exported and compiled, along with async action and create-event nodes. The fixture builds and
 * compiles one Actor Blueprint before each test; a test then places nodes through the action
 * database's spawners or pastes node text into the event graph. Results are turned into plain
 * text, either a line per pin or records keyed by pin id, so that one comparison covers names,
 * types and order. The Blueprint's skeleton class and generated class both matter throughout:
 * spawners are found by the skeleton class, while written references name the generated one. Some
 * checks depend on when the Blueprint was last compiled, so the order of compiling, remaking and
 * wiring within a test has to be kept.
 */
#include "AssetTestUtils.h"
#include "BlueprintActionDatabase.h"
#include "BlueprintDelegateNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "EdGraphUtilities.h"
#include "EditorModules.h"
#include "Engine/Blueprint.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "GameFramework/Actor.h"
#include "K2Node_AddDelegate.h"
#include "K2Node_AssignDelegate.h"
#include "K2Node_AsyncAction.h"
#include "K2Node_CallDelegate.h"
#include "K2Node_ClearDelegate.h"
#include "K2Node_CreateDelegate.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_FunctionEntry.h"
#include "K2Node_RemoveDelegate.h"
#include "K2Node_VariableGet.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "NodeTextTestUtils.h"
#include "PinRecords.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "Templates/Casts.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

namespace
{
	using K2 = UEdGraphSchema_K2;

	/** A pin as "<direction> <name>: <category>[ <type object>][ <signature>][ (hidden)]", e.g. "in Delegate: delegate Sig__DelegateSignature". */
	FString DescribeDelegatePin(const UEdGraphPin* Pin)
	{
		// The parts are appended in a fixed order and absent ones add nothing, so an int input
		// reads "in Amount: int". The expected strings in the tests are compared whole, so a
		// change of spacing or order here breaks them all at once.
		const FEdGraphPinType& Type = Pin->PinType;
		FString Text = FString(Pin->Direction == EGPD_Input ? TEXT("in ") : TEXT("out ")) + Pin->PinName.ToString() + TEXT(": ") + Type.PinCategory.ToString();
		if (Type.PinSubCategory == K2::PSC_Self)
		{
			Text += TEXT(" self");
		}
		// Only the object's short name is written, without its path. That still tells a
		// Blueprint's two classes apart, since the skeleton class carries a SKEL_ prefix: "object
		// BP_Delegates_C" therefore means the generated class.
		if (const UObject* Object = Type.PinSubCategoryObject.Get())
		{
			Text += TEXT(" ") + Object->GetName();
		}
		// A delegate pin keeps its signature in the member reference and not in the type object.
		// With no signature known the name is None and the text stops at the category, as in "out
		// OutputDelegate: delegate".
		if (!Type.PinSubCategoryMemberReference.MemberName.IsNone())
		{
			Text += TEXT(" ") + Type.PinSubCategoryMemberReference.MemberName.ToString();
		}
		if (Pin->bHidden)
		{
			Text += TEXT(" (hidden)");
		}
		return Text;
	}

	/** A name the proxy node keeps to itself, reached as its saved text reaches it: through its reflected property. */
	FName& AsyncNodeName(UK2Node_BaseAsyncTask* Node, const TCHAR* Member)
	{
		// CastField gives null both for a missing property and for one that is not an FName, and
		// the check stops the test run in either case. The result is a reference into the node
		// itself, so assigning to it changes the node at once, without remaking its pins or
		// telling the graph.
		const FNameProperty* Property = CastField<FNameProperty>(UK2Node_BaseAsyncTask::StaticClass()->FindPropertyByName(Member));
		check(Property);
		return *Property->ContainerPtrToValuePtr<FName>(Node);
	}

	// One line per pin in the order of the node's Pins array, hidden pins included, so a
	// comparison also fails when the pins are right but their order is not.
	FString DescribeDelegatePins(const UEdGraphNode* Node)
	{
		TArray<FString> Lines;
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			Lines.Add(DescribeDelegatePin(Pin));
		}
		return FString::Join(Lines, TEXT("\n"));
	}

	/** The delegate spawner of that node class for the property of that owner class (a Blueprint's skeleton class for its dispatchers). */
	UBlueprintDelegateNodeSpawner* FindDelegateSpawner(UClass* NodeClass, const UClass* Owner, FName PropertyName)
	{
		// The keys are passed over and every action list is searched, since a dispatcher's
		// spawners may be filed under a class or under the Blueprint asset. The first match wins.
		for (const TPair<FObjectKey, FBlueprintActionDatabase::FActionList>& Entry : FBlueprintActionDatabase::Get().GetAllActions())
		{
			for (UBlueprintNodeSpawner* Spawner : Entry.Value)
			{
				UBlueprintDelegateNodeSpawner* DelegateSpawner = Cast<UBlueprintDelegateNodeSpawner>(Spawner);
				const FMulticastDelegateProperty* Property = DelegateSpawner ? DelegateSpawner->GetDelegateProperty() : nullptr;
				// The node class is compared exactly and not by inheritance:
				// UK2Node_AssignDelegate derives from UK2Node_AddDelegate, so a looser test could
				// return the Assign entry for a Bind request. The owner is compared exactly too,
				// which keeps a Blueprint's skeleton property apart from the generated class's
				// property of the same name.
				if (Property && DelegateSpawner->NodeClass.Get() == NodeClass && Property->GetFName() == PropertyName && Property->GetOwnerClass() == Owner)
				{
					return DelegateSpawner;
				}
			}
		}
		// Null is a meaningful answer here: one test expects it for an event that has no Call
		// entry, and Place passes it on to its callers.
		return nullptr;
	}

	/** Node text the editor wrote in the project whose Blueprint was /Game/Tests/BP_Delegates, as it names this test's Blueprint instead. */
	FString InThisProject(const FString& Text)
	{
		// The quotes and the _C suffix are part of the match, so only references to the generated
		// class change. Paths to the Blueprint's graphs and nodes, which have no _C, stay as they
		// were in the fixture.
		return Text.Replace(TEXT("'/Game/Tests/BP_Delegates.BP_Delegates_C'"), TEXT("'/Game/BP_Delegates.BP_Delegates_C'"), ESearchCase::CaseSensitive);
	}

	/** A dispatcher node of that class and name bound to the delegate DelegateReference names, as the editor writes it in BP_Delegates. */
	FString DelegateNodeHead(const TCHAR* Class, const TCHAR* Name, const FString& DelegateReference)
	{
		// Writes exactly three lines, the object's opening, its delegate reference and its id, and
		// leaves the object open: the caller appends the pins and the closing "End Object". The
		// paste-back test picks the reference as the second of these lines, so their order
		// matters. The node id is new on each call, so two calls with equal arguments give
		// different text.
		return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.%s Name=\"%s\" ExportPath=\"/Script/BlueprintGraph.%s'/Game/BP_Delegates.BP_Delegates:EventGraph.%s'\"\n")
								   TEXT("   DelegateReference=%s\n   NodeGuid=%s\n"),
			Class, Name, Class, Name, *DelegateReference, *FGuid::NewGuid().ToString());
	}

	/** Execute, then, and the target named after the class the delegate is reached through. */
	FString DelegateNodeBasePins(const TCHAR* IdPrefix, const FString& OwnerPath)
	{
		using namespace PinRecords;
		// IdPrefix is a pin id without its last digit, which is filled in here with 1, 2 and 3.
		// Callers give a fourth pin the same prefix with 4, so ids within one node stay distinct.
		return EnginePin(*(FString(IdPrefix) + TEXT("1")), TEXT("execute"), {Exec})
			+ EnginePin(*(FString(IdPrefix) + TEXT("2")), TEXT("then"), {PinRecords::Output, Exec})
			+ EnginePin(*(FString(IdPrefix) + TEXT("3")), TEXT("self"), {Object, SubObject(*OwnerPath), Target});
	}

	/** A reference to a delegate signature the Engine package declares outside any class. */
	FString EngineSignature(const TCHAR* Signature)
	{
		return FString::Printf(TEXT("(MemberParent=\"/Script/CoreUObject.Package'/Script/Engine'\",MemberName=\"%s\")"), Signature);
	}

	/** The input taking the event to bind or unbind: a const reference to a delegate of the signature. */
	FString EventInputPin(const TCHAR* Id, const FString& SignatureReference)
	{
		using namespace PinRecords;
		// The friendly name is stored as a localised text with its namespace and key, and the
		// comparison is made on the written form. The key must therefore stay character for
		// character as it is here.
		return EnginePin(Id, TEXT("Delegate"),
			{Field(TEXT("PinFriendlyName"), TEXT("NSLOCTEXT(\"K2Node\", \"PinFriendlyDelegatetName\", \"Event\")")), Field(TEXT("PinType.PinCategory"), Quoted(TEXT("delegate"))),
				Field(TEXT("PinType.PinSubCategoryMemberReference"), SignatureReference), Reference, Const});
	}

	/**
	 * A custom event's delegate output as the editor writes it; Reference names the function that types it, empty for
	 * none, and Links are the pins it is wired to, as the editor writes them.
	 */
	FString EventDelegatePin(const TCHAR* Id, const FString& Reference, const FString& Links = FString())
	{
		using namespace PinRecords;
		FFields Fields = {PinRecords::Output, Field(TEXT("PinType.PinCategory"), Quoted(TEXT("delegate")))};
		// An unwired pin has no LinkedTo field at all, so the field is left out instead of being
		// written empty. The same goes for the signature reference below.
		if (!Links.IsEmpty())
		{
			Fields.Add(Field(TEXT("LinkedTo"), Links));
		}
		if (!Reference.IsEmpty())
		{
			Fields.Add(Field(TEXT("PinType.PinSubCategoryMemberReference"), Reference));
		}
		return EnginePin(Id, TEXT("OutputDelegate"), Fields);
	}

	/** How the editor names a custom event's function of BP_Delegates: by the generated class and the event node's id. */
	FString OwnEventFunction(const TCHAR* Name, const FGuid& NodeGuid)
	{
		// The member id is the event node's own NodeGuid, so a pasted or remade event matches its
		// expected reference only while it keeps that id.
		return FString::Printf(TEXT("(MemberParent=\"/Script/Engine.BlueprintGeneratedClass'/Game/BP_Delegates.BP_Delegates_C'\",MemberName=\"%s\",MemberGuid=%s)"), Name,
			*NodeGuid.ToString());
	}

	/** Where the event's delegate output is written otherwise than EventDelegatePin gives it, one field a line. */
	std::string DelegateOutputDifferences(UK2Node_CustomEvent* Event, const FString& Reference, const FString& Links = FString())
	{
		using namespace PinRecords;
		// The expected pin is built with the live pin's id, because records are matched by id and
		// a freshly placed node gets ids no test can know beforehand.
		const FString Id = Event->FindPinChecked(UK2Node_Event::DelegateOutputName)->PinId.ToString();
		// The whole node is exported but only the delegate output's record is kept, so the event's
		// other pins cannot show up as differences. Should the export lack the pin, FindRef yields
		// an empty record and the missing fields are reported.
		const TMap<FString, FRecord> Written = {{Id, RecordsOf(NodeTextTest::ExportText({Event})).FindRef(Id)}};
		return TCHAR_TO_UTF8(*DescribeDifferences(RecordsOf(EventDelegatePin(*Id, Reference, Links)), Written));
	}

	// Returns the first match in the set's order, and Cast also accepts derived classes. It is
	// meant for sets holding one node of the type: asked for UK2Node_AddDelegate, it could just as
	// well return an Assign node.
	template <typename T>
	T* FindNode(const TSet<UEdGraphNode*>& Nodes)
	{
		for (UEdGraphNode* Node : Nodes)
		{
			if (T* Typed = Cast<T>(Node))
			{
				return Typed;
			}
		}
		return nullptr;
	}
}

/**
 * A fresh Actor Blueprint with a primitive component variable "Trigger" and an event dispatcher "OnOpened"
 * (one int parameter "Amount"), compiled, as the editor makes a dispatcher: a variable of multicast delegate
 * type and a signature graph of the same name.
 */
class DelegateNodesTest : public testing::Test
{
protected:
	// The order counts: the editor modules come before any Blueprint work, the variable and
	// dispatcher before the compile that puts them into the generated class, and the action
	// refresh last so that it lists the finished dispatcher.
	void SetUp() override
	{
		LoadEditorModules();
		Blueprint = MakeTestBlueprint(TEXT("/Game/BP_Delegates"), AActor::StaticClass());
		ASSERT_NE(Blueprint, nullptr);
		Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
		Schema = GetDefault<UEdGraphSchema_K2>();
		PrimitiveComponent = FindObject<UClass>(nullptr, TEXT("/Script/Engine.PrimitiveComponent"));
		ASSERT_NE(PrimitiveComponent, nullptr);

		// The Actor itself is no primitive component, so nodes for component events need a target
		// from elsewhere. This variable is what the tests wire into their target pin.
		FEdGraphPinType TriggerType;
		TriggerType.PinCategory = K2::PC_Object;
		TriggerType.PinSubCategoryObject = PrimitiveComponent;
		ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Trigger"), TriggerType));
		AddDispatcher(TEXT("OnOpened"));
		// From here on both the skeleton and the generated class have OnOpened and its signature,
		// which the tests take for granted.
		ASSERT_EQ(Compile(), 0);
		// A Blueprint made after the action database was built is listed once refreshed.
		FBlueprintActionDatabase::Get().RefreshAssetActions(Blueprint);
	}

	// Each test builds its Blueprint under this same path, so the package has to be gone before
	// the next SetUp creates it again.
	void TearDown() override { UnloadTestPackage(TEXT("/Game/BP_Delegates")); }

	// Makes both halves of a dispatcher, the variable and the signature graph, and ties them
	// together by the shared name. It does not compile; the caller does that once it has added
	// what it needs.
	void AddDispatcher(const TCHAR* Name)
	{
		// The variable first, as the editor adds a dispatcher: the name validator refuses a name a graph already has.
		FEdGraphPinType DispatcherType;
		DispatcherType.PinCategory = K2::PC_MCDelegate;
		ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, Name, DispatcherType));
		UEdGraph* Signature = FBlueprintEditorUtils::CreateNewGraph(Blueprint, Name, UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
		// Creates the graph's entry node, which is why Entries[0] below can be used without a
		// search for it.
		Schema->CreateFunctionGraphTerminators(*Signature, nullptr);
		TArray<UK2Node_FunctionEntry*> Entries;
		Signature->GetNodesOfClass(Entries);
		// These flags end up on the generated signature function; the regeneration test looks for
		// FUNC_Public there.
		Entries[0]->AddExtraFlags(FUNC_BlueprintCallable | FUNC_BlueprintEvent | FUNC_Public);
		// The pin is an output because an entry node hands parameters out to its graph. Seen from
		// a caller, Amount is an input, as the Call node's "in Amount: int" shows.
		Entries[0]->CreateUserDefinedPin(TEXT("Amount"), FEdGraphPinType(K2::PC_Int, NAME_None, nullptr, EPinContainerType::None, false, FEdGraphTerminalType()),
			EGPD_Output);
		// Being in this list, and not among the function graphs, is what makes the compiler treat
		// the graph as a delegate signature. With one dispatcher added, the graph is entry 0,
		// which a later test reads for its id.
		Blueprint->DelegateSignatureGraphs.Add(Signature);
		// Regenerates the skeleton class with the new member. The generated class gets it only at
		// the next full compile.
		FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
	}

	// Stricter than its return value: any message, a warning or note included, is reported as a
	// test failure, while only errors are counted in the result. Tests that expect messages call
	// CompileBlueprint themselves.
	int32 Compile()
	{
		FCompilerResultsLog Results;
		FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Results);
		for (const TSharedRef<FTokenizedMessage>& Message : Results.Messages)
		{
			ADD_FAILURE() << TCHAR_TO_UTF8(*Message->ToText().ToString());
		}
		return Results.NumErrors;
	}

	// Goes through the menu spawner, so the node is set up as if a user had picked the entry; an
	// Assign node comes back with its custom event already made and wired. Null means there is no
	// such entry, which callers catch after their Cast, since casting null gives null.
	UEdGraphNode* Place(UClass* NodeClass, const UClass* Owner, const TCHAR* PropertyName, int32 Y = 0)
	{
		UBlueprintDelegateNodeSpawner* Spawner = FindDelegateSpawner(NodeClass, Owner, PropertyName);
		return Spawner ? Spawner->Invoke(Graph, IBlueprintNodeBinder::FBindingSet(), FVector2D(0.0, Y)) : nullptr;
	}

	// As a member it is constructed before SetUp and destroyed after TearDown, so the project is
	// there for the whole life of the Blueprint.
	FScopedTestProject Project;
	// SetUp fills this and the pointers below, and none of them is owned here. Schema is the
	// class's default object, hence const. The Blueprint's classes are not cached: tests read them
	// from the Blueprint when they need them.
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
	const UEdGraphSchema_K2* Schema = nullptr;
	UClass* PrimitiveComponent = nullptr;
};

// Follows a full circle for each case: from the reflected property to a pin type, and from the
// member reference in that pin type back to the signature function, whose path must be the
// expected one.
TEST_F(DelegateNodesTest, DelegateMembersGivePinTypesThatNameTheirSignature)
{
	UClass* SystemLibrary = FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetSystemLibrary"));
	UClass* Actor = AActor::StaticClass();
	ASSERT_NE(SystemLibrary, nullptr);
	// The single-cast case is a function's parameter and not a class member, so the property is
	// looked up on the function.
	const FProperty* TimerDelegate = SystemLibrary->FindFunctionByName(TEXT("K2_SetTimerDelegate"))->FindPropertyByName(TEXT("Delegate"));
	const struct
	{
		const FProperty* Property;
		FName Category;
		const TCHAR* SignaturePath;
		// The pin category is the same for sparse and inline multicast delegates, so the kind of
		// property is told by its cast flag. OnComponentHit and OnOpened both give PC_MCDelegate,
		// yet only the first is sparse.
		uint64 CastFlag;
		const char* Why;
	} Cases[] = {
		{PrimitiveComponent->FindPropertyByName(TEXT("OnComponentBeginOverlap")), K2::PC_MCDelegate,
			TEXT("/Script/Engine.ComponentBeginOverlapSignature__DelegateSignature"), CASTCLASS_FMulticastSparseDelegateProperty,
			"a component's overlap event is a sparse multicast delegate"},
		{PrimitiveComponent->FindPropertyByName(TEXT("OnComponentHit")), K2::PC_MCDelegate, TEXT("/Script/Engine.ComponentHitSignature__DelegateSignature"),
			CASTCLASS_FMulticastSparseDelegateProperty, "so is its hit event"},
		{Actor->FindPropertyByName(TEXT("OnActorBeginOverlap")), K2::PC_MCDelegate, TEXT("/Script/Engine.ActorBeginOverlapSignature__DelegateSignature"),
			CASTCLASS_FMulticastSparseDelegateProperty, "an actor's overlap event"},
		{TimerDelegate, K2::PC_Delegate, TEXT("/Script/Engine.TimerDynamicDelegate__DelegateSignature"), CASTCLASS_FDelegateProperty,
			"a library function takes a single-cast delegate"},
		{Blueprint->GeneratedClass->FindPropertyByName(TEXT("OnOpened")), K2::PC_MCDelegate,
			TEXT("/Game/BP_Delegates.BP_Delegates_C:OnOpened__DelegateSignature"), CASTCLASS_FMulticastInlineDelegateProperty,
			"an event dispatcher becomes an inline multicast delegate of the generated class"},
		{FindObject<UClass>(nullptr, TEXT("/Script/Engine.AsyncActionHandleSaveGame"))->FindPropertyByName(TEXT("Completed")), K2::PC_MCDelegate,
			TEXT("/Script/Engine.OnAsyncHandleSaveGame__DelegateSignature"), CASTCLASS_FMulticastInlineDelegateProperty,
			"the save game action's event, of the delegate type its header declares"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// An assertion, because each lookup in the table yields null for a name that has gone and
		// the lines below dereference the result.
		ASSERT_NE(Case.Property, nullptr);
		EXPECT_TRUE(Case.Property->HasAnyCastFlags(Case.CastFlag));
		FEdGraphPinType Type;
		ASSERT_TRUE(Schema->ConvertPropertyToPinType(Case.Property, Type));
		EXPECT_EQ(Type.PinCategory, Case.Category);
		// Uses nothing but the parent, name and id stored in the pin type, so it proves that the
		// reference alone is enough to find the signature again.
		const UFunction* Signature = FMemberReference::ResolveSimpleMemberReference<UFunction>(Type.PinSubCategoryMemberReference);
		ASSERT_NE(Signature, nullptr);
		EXPECT_EQ(Signature->GetPathName(), Case.SignaturePath);
		// Holds for the sparse signatures too, as USparseDelegateFunction derives from
		// UDelegateFunction.
		EXPECT_TRUE(Signature->IsA<UDelegateFunction>());
	}

	// Sparse delegates keep their bindings outside the object, so the signature function itself
	// must record which class and which member it belongs to.
	const USparseDelegateFunction* Overlap = FindObject<USparseDelegateFunction>(nullptr, TEXT("/Script/Engine.ComponentBeginOverlapSignature__DelegateSignature"));
	ASSERT_NE(Overlap, nullptr);
	EXPECT_EQ(Overlap->OwningClassName, FName(TEXT("PrimitiveComponent")));
	EXPECT_EQ(Overlap->DelegateName, FName(TEXT("OnComponentBeginOverlap")));
	TArray<FString> Params;
	for (TFieldIterator<FProperty> It(Overlap); It; ++It)
	{
		// Both flags are required for the mark. SweepResult is a const reference and gets it,
		// while the object pointers, the int and the bool do not. The iterator follows declaration
		// order, so the joined text checks the order as well.
		Params.Add(It->GetName() + (It->HasAllPropertyFlags(CPF_ConstParm | CPF_ReferenceParm) ? TEXT(" (const ref)") : TEXT("")));
	}
	EXPECT_EQ(FString::Join(Params, TEXT(", ")), TEXT("OverlappedComponent, OtherActor, OtherComp, OtherBodyIndex, bFromSweep, SweepResult (const ref)"));
}

TEST_F(DelegateNodesTest, AnEventDispatcherIsAMulticastPropertyWithASignatureAfterEveryRegeneration)
{
	// Pass 0 checks the classes SetUp compiled and then compiles again; pass 1 repeats the same
	// checks on the outcome. The classes are read from the Blueprint anew in each pass, so nothing
	// is held across the compile.
	for (int32 Pass = 0; Pass < 2; ++Pass)
	{
		SCOPED_TRACE(Pass == 0 ? "after the first compile" : "after compiling again");
		for (UClass* Class : {Blueprint->GeneratedClass.Get(), Blueprint->SkeletonGeneratedClass.Get()})
		{
			const FMulticastInlineDelegateProperty* Dispatcher = CastField<FMulticastInlineDelegateProperty>(Class->FindPropertyByName(TEXT("OnOpened")));
			ASSERT_NE(Dispatcher, nullptr);
			EXPECT_TRUE(Dispatcher->HasAllPropertyFlags(CPF_BlueprintAssignable | CPF_BlueprintCallable | CPF_BlueprintVisible));
			const UFunction* Signature = Dispatcher->SignatureFunction;
			ASSERT_NE(Signature, nullptr);
			// Catches a property still pointing at a signature from an earlier generation, which
			// would have been discarded. The outer check below adds that each class owns its own
			// copy of the signature and does not borrow the other's.
			EXPECT_FALSE(Signature->HasAnyFlags(RF_MirroredGarbage));
			EXPECT_EQ(Signature->GetOuter(), Class);
			EXPECT_TRUE(Signature->HasAllFunctionFlags(FUNC_Delegate | FUNC_MulticastDelegate | FUNC_Public));
			// Amount is the one parameter; a return value would be counted here too, so this also
			// shows there is none.
			EXPECT_EQ(Signature->NumParms, 1);
			EXPECT_NE(CastField<FIntProperty>(Signature->FindPropertyByName(TEXT("Amount"))), nullptr);
		}
		ASSERT_EQ(Compile(), 0);
	}

	// A dispatcher's value binds functions of the class that match its signature.
	UObject* Instance = NewObject<UObject>(GetTransientPackage(), Blueprint->GeneratedClass.Get());
	const FMulticastDelegateProperty* Dispatcher = CastField<FMulticastDelegateProperty>(Blueprint->GeneratedClass->FindPropertyByName(TEXT("OnOpened")));
	FString Exported;
	// An unbound multicast delegate exports its empty invocation list as "()".
	Dispatcher->ExportTextItem_InContainer(Exported, Instance, nullptr, Instance, PPF_None);
	EXPECT_EQ(Exported, TEXT("()"));
}

// Takes each node from its menu entry and compares menu name, category and pins. Bind, Assign and
// Unbind have a Delegate input, Unbind all has none because it names no single event, and Call has
// the dispatcher's parameters in its place.
TEST_F(DelegateNodesTest, EachDelegateNodeComesFromItsMenuEntryWithTheEditorsTitleAndPins)
{
	const struct
	{
		UClass* NodeClass;
		// Chooses both the owner and the dispatcher: true stands for the component's
		// OnComponentBeginOverlap, false for the Blueprint's own OnOpened.
		bool bComponent;
		const TCHAR* MenuName;
		const TCHAR* Pins;
	} Cases[] = {
		{UK2Node_AddDelegate::StaticClass(), true, TEXT("Bind Event to On Component Begin Overlap"),
			TEXT("in execute: exec\nout then: exec\nin self: object PrimitiveComponent\nin Delegate: delegate ComponentBeginOverlapSignature__DelegateSignature")},
		{UK2Node_AssignDelegate::StaticClass(), true, TEXT("Assign On Component Begin Overlap"),
			TEXT("in execute: exec\nout then: exec\nin self: object PrimitiveComponent\nin Delegate: delegate ComponentBeginOverlapSignature__DelegateSignature")},
		{UK2Node_RemoveDelegate::StaticClass(), true, TEXT("Unbind Event from On Component Begin Overlap"),
			TEXT("in execute: exec\nout then: exec\nin self: object PrimitiveComponent\nin Delegate: delegate ComponentBeginOverlapSignature__DelegateSignature")},
		{UK2Node_ClearDelegate::StaticClass(), true, TEXT("Unbind all Events from On Component Begin Overlap"),
			TEXT("in execute: exec\nout then: exec\nin self: object PrimitiveComponent")},
		{UK2Node_CallDelegate::StaticClass(), false, TEXT("Call On Opened"), TEXT("in execute: exec\nout then: exec\nin self: object BP_Delegates_C\nin Amount: int")},
		{UK2Node_AddDelegate::StaticClass(), false, TEXT("Bind Event to On Opened"),
			TEXT("in execute: exec\nout then: exec\nin self: object BP_Delegates_C\nin Delegate: delegate OnOpened__DelegateSignature")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.MenuName));
		// A Blueprint's dispatcher is listed under its skeleton class. The node made from that
		// entry nevertheless has a target typed BP_Delegates_C, the generated class, as the
		// expected pins show.
		const UClass* Owner = Case.bComponent ? PrimitiveComponent : Blueprint->SkeletonGeneratedClass.Get();
		UBlueprintDelegateNodeSpawner* Spawner = FindDelegateSpawner(Case.NodeClass, Owner, Case.bComponent ? TEXT("OnComponentBeginOverlap") : TEXT("OnOpened"));
		ASSERT_NE(Spawner, nullptr);
		// Both sides are converted to std::string so that a failure prints readable text.
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Spawner->PrimeDefaultUiSpec().MenuName.ToString())), std::string(TCHAR_TO_UTF8(Case.MenuName)));
		EXPECT_TRUE(Spawner->PrimeDefaultUiSpec().Category.ToString().StartsWith(TEXT("Event Dispatchers|")));
		UEdGraphNode* Node = Spawner->Invoke(Graph, IBlueprintNodeBinder::FBindingSet(), FVector2D(0.0, 0.0));
		ASSERT_NE(Node, nullptr);
		// The pins are read straight after placing, before anything is wired or compiled, so this
		// is the node's initial state.
		EXPECT_EQ(DescribeDelegatePins(Node), Case.Pins);
		EXPECT_EQ(Node->FindPinChecked(K2::PN_Self)->PinFriendlyName.ToString(), TEXT("Target"));
	}
	EXPECT_EQ(FindDelegateSpawner(UK2Node_CallDelegate::StaticClass(), PrimitiveComponent, TEXT("OnComponentBeginOverlap")), nullptr)
		<< "a native event that Blueprints may not call has no Call entry";
}

TEST_F(DelegateNodesTest, AssignPlacesAMatchingCustomEventBoundToTheNodeAndTheGraphCompiles)
{
	// The reference has to be set before ReconstructNode, because the getter's output pin is made
	// from the variable it names. Without this order there would be no Trigger pin to find below.
	UK2Node_VariableGet* Trigger = AddTestNode<UK2Node_VariableGet>(Graph, -400, 0);
	Trigger->VariableReference.SetSelfMember(TEXT("Trigger"));
	Trigger->ReconstructNode();
	UK2Node_AssignDelegate* Assign = Cast<UK2Node_AssignDelegate>(Place(UK2Node_AssignDelegate::StaticClass(), PrimitiveComponent, TEXT("OnComponentBeginOverlap")));
	ASSERT_NE(Assign, nullptr);
	// The target must be wired for the compile at the end to succeed: an unconnected target means
	// self, and this Blueprint is not a PrimitiveComponent.
	ASSERT_TRUE(Schema->TryCreateConnection(Trigger->FindPinChecked(TEXT("Trigger")), Assign->FindPinChecked(K2::PN_Self)));

	// The one link was made by placing the node, as the test wires nothing to the delegate pin
	// itself. The assertion also guards the index on the next line.
	ASSERT_EQ(Assign->GetDelegatePin()->LinkedTo.Num(), 1);
	UK2Node_CustomEvent* Event = Cast<UK2Node_CustomEvent>(Assign->GetDelegatePin()->LinkedTo[0]->GetOwningNode());
	ASSERT_NE(Event, nullptr);
	EXPECT_EQ(Event->CustomFunctionName, FName(TEXT("OnComponentBeginOverlap_Event")));
	// The delegate output shows no signature name because the Blueprint has no function for the
	// new event yet. The remaining pins are the dispatcher's parameters in their declared order.
	EXPECT_EQ(DescribeDelegatePins(Event),
		TEXT("out OutputDelegate: delegate\nout then: exec\nout OverlappedComponent: object PrimitiveComponent\nout OtherActor: object Actor\n"
			 "out OtherComp: object PrimitiveComponent\nout OtherBodyIndex: int\nout bFromSweep: bool\nout SweepResult: struct HitResult"));
	// 150 to the left of the node and 150 below it, on the editor's grid of 16 (a negative position snaps further left).
	ASSERT_EQ(Assign->NodePosX, 0);
	ASSERT_EQ(Assign->NodePosY, 0);
	// Worked out, -150 / 16 is -9.375, which rounds down to -10 and gives -160; 150 / 16 is 9.375,
	// which rounds down to 9 and gives 144.
	EXPECT_EQ(Event->NodePosX, -160);
	EXPECT_EQ(Event->NodePosY, 144);

	UK2Node_CallDelegate* Call = Cast<UK2Node_CallDelegate>(Place(UK2Node_CallDelegate::StaticClass(), Blueprint->SkeletonGeneratedClass.Get(), TEXT("OnOpened"), 200));
	ASSERT_NE(Call, nullptr);
	// As the editor makes it, even the Blueprint's own dispatcher is named by its class and id, its target pin shown.
	EXPECT_FALSE(Call->DelegateReference.IsSelfContext());
	// The spawner was found through the skeleton class, yet the reference stored in the node names
	// the generated class. The id is the variable's, which lets the reference be followed after a
	// rename.
	EXPECT_EQ(Call->DelegateReference.GetMemberParentClass(), Blueprint->GeneratedClass.Get());
	EXPECT_EQ(Call->DelegateReference.GetMemberGuid(), FBlueprintEditorUtils::FindMemberVariableGuidByName(Blueprint, TEXT("OnOpened")));
	EXPECT_FALSE(Call->FindPinChecked(K2::PN_Self)->bHidden);
	// Puts the call in the event's execution path, so the compile really checks it.
	ASSERT_TRUE(Schema->TryCreateConnection(Event->FindPinChecked(K2::PN_Then), Call->GetExecPin()));
	EXPECT_EQ(Compile(), 0);
}

TEST_F(DelegateNodesTest, TheActorsEventDispatchersBindEventsWithTheEnginesSignaturesAndCompile)
{
	const struct
	{
		const TCHAR* Dispatcher;
		const TCHAR* EventPins;
		const char* Why;
	} Cases[] = {
		{TEXT("OnTakeAnyDamage"), TEXT("out DamagedActor: object Actor\nout Damage: real\nout DamageType: object DamageType\nout InstigatedBy: object Controller\n"
									   "out DamageCauser: object Actor"),
			"damage, with a constant damage type"},
		{TEXT("OnActorHit"), TEXT("out SelfActor: object Actor\nout OtherActor: object Actor\nout NormalImpulse: struct Vector\nout Hit: struct HitResult"),
			"a hit result passed by constant reference"},
		{TEXT("OnClicked"), TEXT("out TouchedActor: object Actor\nout ButtonPressed: struct Key"), "an input-core structure"},
		{TEXT("OnInputTouchBegin"), TEXT("out FingerIndex: byte ETouchIndex\nout TouchedActor: object Actor"), "a namespaced enumeration first"},
		{TEXT("OnEndPlay"), TEXT("out Actor: object Actor\nout EndPlayReason: byte EEndPlayReason"), "the end-play reason"},
	};
	// Raised by 300 before each use, so the nodes stand at 300, 600 and so on. Their events are
	// placed about 150 below them and do not land on the next node.
	int32 Y = 0;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// The dispatchers are native members of AActor, so the owner is the native class and no
		// skeleton class is involved.
		UK2Node_AssignDelegate* Assign = Cast<UK2Node_AssignDelegate>(Place(UK2Node_AssignDelegate::StaticClass(), AActor::StaticClass(), Case.Dispatcher, Y += 300));
		ASSERT_NE(Assign, nullptr) << "the dispatcher has a menu entry";
		ASSERT_EQ(Assign->GetDelegatePin()->LinkedTo.Num(), 1);
		const UK2Node_CustomEvent* Event = Cast<UK2Node_CustomEvent>(Assign->GetDelegatePin()->LinkedTo[0]->GetOwningNode());
		ASSERT_NE(Event, nullptr);
		// The first two pins are common to all custom events and are added here; the table holds
		// only what the dispatcher's signature contributes.
		EXPECT_EQ(DescribeDelegatePins(Event), FString(TEXT("out OutputDelegate: delegate\nout then: exec\n")) + Case.EventPins);
	}
	// The custom events are entry points, so a function with the engine's parameter types is
	// compiled for each, although nothing runs the Assign nodes.
	EXPECT_EQ(Compile(), 0);
}

TEST_F(DelegateNodesTest, DelegateNodesWithoutTheirDelegateOrEventDoNotCompile)
{
	FLogCapture Log;
	UK2Node_AddDelegate* Bind = Cast<UK2Node_AddDelegate>(Place(UK2Node_AddDelegate::StaticClass(), Blueprint->SkeletonGeneratedClass.Get(), TEXT("OnOpened")));
	UK2Node_RemoveDelegate* Unbind = Cast<UK2Node_RemoveDelegate>(Place(UK2Node_RemoveDelegate::StaticClass(), PrimitiveComponent, TEXT("OnComponentHit"), 200));
	UK2Node_CallDelegate* Stale = AddTestNode<UK2Node_CallDelegate>(Graph, 0, 400);
	// A native event Blueprints may bind to but not call, called all the same (as pasted text may).
	UK2Node_CallDelegate* NotCallable = AddTestNode<UK2Node_CallDelegate>(Graph, 0, 600);
	ASSERT_TRUE(Bind && Unbind && Stale && NotCallable);
	// No member of this name exists. The node accepts the reference and is remade all the same;
	// the fault only surfaces as a compile error.
	Stale->DelegateReference.SetSelfMember(TEXT("OnGone"));
	Stale->ReconstructNode();
	// Sets the reference straight from the property, going around the menu, which offers no Call
	// entry for this event. The false says the member is not the Blueprint's own, so the class
	// passed last is its owner.
	NotCallable->SetFromProperty(PrimitiveComponent->FindPropertyByName(TEXT("OnComponentHit")), false, PrimitiveComponent);
	NotCallable->ReconstructNode();
	// Each runs from an event: the compile checks only what runs.
	int32 EventIndex = 0;
	for (UK2Node* Node : TArray<UK2Node*>{Bind, Unbind, Stale, NotCallable})
	{
		UK2Node_CustomEvent* Event = AddTestNode<UK2Node_CustomEvent>(Graph, -300, EventIndex * 200);
		// The index goes up here, after its use in the position above, so the events are Run0 to
		// Run3 at heights 0, 200, 400 and 600. Each needs its own name, as the compiler makes a
		// function from it.
		Event->CustomFunctionName = FName(*FString::Printf(TEXT("Run%d"), EventIndex++));
		// MakeLinkTo joins the pins directly without asking the schema, which is enough for two
		// execution pins known to fit.
		Event->FindPinChecked(UEdGraphSchema_K2::PN_Then)->MakeLinkTo(Node->FindPinChecked(UEdGraphSchema_K2::PN_Execute));
	}

	// Compiled directly and not through the fixture's Compile, which would report each expected
	// message as a test failure.
	FCompilerResultsLog Results;
	FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Results);
	TArray<FString> Messages;
	for (const TSharedRef<FTokenizedMessage>& Message : Results.Messages)
	{
		Messages.Add(Message->ToText().ToString());
	}
	// Four nodes give six messages, in the order of the nodes. Bind lacks its event; Unbind lacks
	// its target and its event; Stale names an unknown dispatcher; NotCallable may not be called
	// and lacks its target too. Bind has no target message because its dispatcher belongs to this
	// Blueprint. The wording is compared exactly, double spaces included.
	const TArray<FString> Expected = {
		TEXT("Event Dispatcher pin is not connected  Bind Event to On Opened"),
		TEXT("This blueprint (self) is not a PrimitiveComponent, therefore ' Target ' must have a connection."),
		TEXT("Event Dispatcher pin is not connected  Unbind Event from On Component Hit"),
		TEXT("Could not find an event-dispatcher named \"OnGone\" in 'BP_Delegates_C'.\nMake sure 'BP_Delegates_C' has been compiled for  Call OnGone"),
		TEXT("Event Dispatcher is not 'BlueprintCallable'  Call On Component Hit"),
		TEXT("This blueprint (self) is not a PrimitiveComponent, therefore ' Target ' must have a connection."),
	};
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(Messages, TEXT("\n")))), std::string(TCHAR_TO_UTF8(*FString::Join(Expected, TEXT("\n")))));
	// Equal counts show that each of these messages is an error and none merely a warning.
	EXPECT_EQ(Results.NumErrors, Expected.Num());
}

// Pastes a saved graph and checks it in stages: the warnings given, the nodes found, the members
// they resolve to, the pins written back, the links between them and finally the compile.
TEST_F(DelegateNodesTest, NodeTextTheEditorWroteForDelegateNodesPastesWholeAndCompiles)
{
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *FPaths::Combine(ORLIX_FIXTURES_DIR, TEXT("T3D/EngineDelegateGraph.t3d"))));
	FLogCapture Log;
	TSet<UEdGraphNode*> Imported;
	FEdGraphUtilities::ImportNodesFromText(Graph, Text, Imported);
	// The text came from a project whose Blueprint was /Game/Tests/BP_Delegates: the custom event's signature and the
	// targets of the Blueprint's own variable and dispatchers name a class this project does not have, and the paste
	// says it left each of those references out.
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 4);
	// With the total of four checked above, finding each of these four texts exactly once also
	// proves that there is no other warning.
	for (const TCHAR* Reference : {TEXT("K2Node_CustomEvent_0: a pin field was not read: MemberParent"), TEXT("K2Node_VariableGet_0: a pin field was not read: PinSubCategoryObject"),
			 TEXT("K2Node_CallDelegate_0: a pin field was not read: PinSubCategoryObject"), TEXT("K2Node_ClearDelegate_0: a pin field was not read: PinSubCategoryObject")})
	{
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning,
					  FString::Printf(TEXT("Paste: %s: Invalid object '/Script/Engine.BlueprintGeneratedClass'/Game/Tests/BP_Delegates.BP_Delegates_C''"), Reference)),
			1)
			<< TCHAR_TO_UTF8(Reference);
	}
	ASSERT_EQ(Imported.Num(), 6) << "every block is a node";
	UK2Node_VariableGet* Trigger = FindNode<UK2Node_VariableGet>(Imported);
	UK2Node_AddDelegate* Bind = FindNode<UK2Node_AddDelegate>(Imported);
	UK2Node_CustomEvent* Event = FindNode<UK2Node_CustomEvent>(Imported);
	UK2Node_CallDelegate* Call = FindNode<UK2Node_CallDelegate>(Imported);
	UK2Node_RemoveDelegate* Unbind = FindNode<UK2Node_RemoveDelegate>(Imported);
	UK2Node_ClearDelegate* Clear = FindNode<UK2Node_ClearDelegate>(Imported);
	// The tests below dereference all six, and FindNode gives null for a type that did not arrive.
	ASSERT_TRUE(Trigger && Bind && Event && Call && Unbind && Clear);

	EXPECT_EQ(Bind->GetProperty(), PrimitiveComponent->FindPropertyByName(TEXT("OnComponentBeginOverlap")));
	// Within the Blueprint's own graph the dispatcher resolves to the skeleton class's property,
	// although the pins and the saved text name the generated class.
	EXPECT_EQ(Call->GetProperty(), Blueprint->SkeletonGeneratedClass->FindPropertyByName(TEXT("OnOpened")));
	EXPECT_EQ(DescribeDelegatePins(Bind),
		TEXT("in execute: exec\nout then: exec\nin self: object PrimitiveComponent\nin Delegate: delegate ComponentBeginOverlapSignature__DelegateSignature"));
	EXPECT_EQ(DescribeDelegatePins(Call), TEXT("in execute: exec\nout then: exec\nin self: object BP_Delegates_C\nin Amount: int"));
	EXPECT_EQ(Call->FindPinChecked(TEXT("Amount"))->DefaultValue, TEXT("3"));
	// One user-defined pin for each parameter of the overlap signature, from OverlappedComponent
	// to SweepResult. These definitions are what the event's parameter pins are remade from.
	EXPECT_EQ(Event->UserDefinedPins.Num(), 6);
	// Every pin as the editor makes it, the targets typed by this Blueprint's class; the custom event's delegate output
	// is left out, as the reference it names was.
	TArray<FString> PinIds;
	PinRecords::RecordsOf(Text).GetKeys(PinIds);
	// Takes the one exempted pin out of the comparison. Requiring exactly one removal makes sure
	// the fixture still contains that pin, so the exemption cannot quietly stop applying.
	ASSERT_EQ(PinIds.Remove(TEXT("FB3B1B70CC0803637F5ECF0BF1A2C488")), 1);
	// The fixture text is first rewritten to this project's class path, since the copy's targets
	// are typed by the class that exists here. An empty result means nothing of the listed pins
	// was lost or changed.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::DescribeNotWrittenBack(InThisProject(Text), NodeTextTest::ExportText(Imported.Array()), PinIds))), "");
	// The event's delegate output feeds both Bind and Unbind, so one event is bound and later
	// unbound. Its execution runs on through Call and Unbind to Clear, which brings these three
	// into the compile.
	const struct
	{
		UEdGraphPin* From;
		UEdGraphPin* To;
	} Links[] = {
		{Trigger->FindPinChecked(TEXT("Trigger")), Bind->FindPinChecked(K2::PN_Self)},
		{Event->FindPinChecked(UK2Node_Event::DelegateOutputName), Bind->GetDelegatePin()},
		{Event->FindPinChecked(UK2Node_Event::DelegateOutputName), Unbind->GetDelegatePin()},
		{Event->FindPinChecked(K2::PN_Then), Call->GetExecPin()},
		{Call->GetThenPin(), Unbind->GetExecPin()},
		{Unbind->GetThenPin(), Clear->GetExecPin()},
	};
	for (const auto& Link : Links)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Link.From->PinName.ToString()));
		EXPECT_TRUE(Link.From->LinkedTo.Contains(Link.To));
	}
	EXPECT_EQ(Compile(), 0);
}

// Covers an async action node from menu entry to compile error: first the list of entries, then
// the pins and exported text of one node, and last the message given when its factory function
// cannot be found.
TEST_F(DelegateNodesTest, AnAsyncActionNodeOffersTheProxysEventsAsOutputsAndTheFactorysParametersAsInputs)
{
	// Async action spawners are filed under their node class, so the key is the class itself and
	// no search through all lists is needed.
	const FBlueprintActionDatabase::FActionList* Actions = FBlueprintActionDatabase::Get().GetAllActions().Find(FObjectKey(UK2Node_AsyncAction::StaticClass()));
	ASSERT_NE(Actions, nullptr);
	TArray<FString> MenuNames;
	UBlueprintNodeSpawner* Save = nullptr;
	for (UBlueprintNodeSpawner* Spawner : *Actions)
	{
		const FBlueprintActionUiSpec& Spec = Spawner->PrimeDefaultUiSpec();
		// The async task node tests register a proxy of their own for the rest of the process when run in the same one.
		if (Spec.MenuName.ToString().Equals(TEXT("Start Async Test"), ESearchCase::CaseSensitive))
		{
			continue;
		}
		MenuNames.Add(Spec.MenuName.ToString() + TEXT(" in ") + Spec.Category.ToString());
		// Keeps the spawner found so far unless this one matches, so Save stays null when the
		// entry is missing and the assertion after the loop reports it.
		Save = Spec.MenuName.ToString() == TEXT("Async Save Game to Slot") ? Spawner : Save;
	}
	// Sorted so that the comparison does not depend on the order in which the spawners were
	// registered.
	MenuNames.Sort();
	// The save game factories declare no display name: their titles are their names as the editor spells them out.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*FString::Join(MenuNames, TEXT(", ")))),
		"Async Change Bundle State for Matching Primary Assets in AssetManager, Async Change Bundle State for Primary Asset List in AssetManager, "
		"Async Load Game from Slot in SaveGame, Async Load Primary Asset Class in AssetManager, Async Load Primary Asset Class List in AssetManager, "
		"Async Load Primary Asset in AssetManager, Async Load Primary Asset List in AssetManager, Async Save Game to Slot in SaveGame")
		<< "one entry per factory function of each async action class";
	ASSERT_NE(Save, nullptr);
	UK2Node_AsyncAction* Node = Cast<UK2Node_AsyncAction>(Save->Invoke(Graph, IBlueprintNodeBinder::FBindingSet(), FVector2D(0.0, 0.0)));
	ASSERT_NE(Node, nullptr);
	// The outputs come first: the proxy's event Completed as an execution pin, followed by that
	// event's parameters as data. Then come the factory's parameters as inputs, with the world
	// context hidden because the Blueprint supplies it.
	EXPECT_EQ(DescribeDelegatePins(Node),
		TEXT("in execute: exec\nout then: exec\nout Completed: exec\nout SaveGame: object SaveGame\nout bSuccess: bool\n"
			 "in WorldContextObject: object Object (hidden)\nin SaveGameObject: object SaveGame\nin SlotName: string\nin UserIndex: int"));
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*AsyncNodeName(Node, TEXT("ProxyActivateFunctionName")).ToString())), "Activate");
	TSet<UObject*> Selection = {Node};
	FString Text;
	FEdGraphUtilities::ExportNodesToText(Selection, Text);
	// Exported text holds only properties that differ from the class default, so "Activate" can be
	// in the node and yet absent from the text.
	EXPECT_FALSE(Text.Contains(TEXT("ProxyActivateFunctionName"))) << "the class's own default, which the editor's text leaves out";
	EXPECT_EQ(Compile(), 0);

	// Written directly into the node without remaking it, so the existing pins stay and can still
	// be wired below. The compiler then looks for a factory function that the class does not have.
	AsyncNodeName(Node, TEXT("ProxyFactoryFunctionName")) = TEXT("AsyncGone");
	// Run from an event, as the compile checks only what runs.
	UK2Node_CustomEvent* Event = AddTestNode<UK2Node_CustomEvent>(Graph, -300, 0);
	Event->CustomFunctionName = TEXT("SaveNow");
	Event->FindPinChecked(UEdGraphSchema_K2::PN_Then)->MakeLinkTo(Node->FindPinChecked(UEdGraphSchema_K2::PN_Execute));
	FCompilerResultsLog Results;
	FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Results);
	// An assertion, because the next check reads the first message and needs one to be there.
	ASSERT_EQ(Results.NumErrors, 1);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Results.Messages[0]->ToText().ToString())),
		"BaseAsyncTask: Missing function AsyncGone from class AsyncActionHandleSaveGame for async task  Async Task: Missing Function");
}

// The counterpart of the dispatcher paste for an async action: its proxy event Completed drives a
// call of the Blueprint's dispatcher.
TEST_F(DelegateNodesTest, NodeTextTheEditorWroteForAnAsyncActionPastesWholeAndCompiles)
{
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *FPaths::Combine(ORLIX_FIXTURES_DIR, TEXT("T3D/EngineAsyncActionGraph.t3d"))));
	FLogCapture Log;
	TSet<UEdGraphNode*> Imported;
	FEdGraphUtilities::ImportNodesFromText(Graph, Text, Imported);
	// The call's target names the class of the Blueprint the text came from, which this project does not have.
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 1);
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Paste: K2Node_CallDelegate_1: a pin field was not read: PinSubCategoryObject: Invalid object ")
												 TEXT("'/Script/Engine.BlueprintGeneratedClass'/Game/Tests/BP_Delegates.BP_Delegates_C''")),
		1);
	ASSERT_EQ(Imported.Num(), 2) << "every block is a node";
	UK2Node_AsyncAction* Load = FindNode<UK2Node_AsyncAction>(Imported);
	UK2Node_CallDelegate* Call = FindNode<UK2Node_CallDelegate>(Imported);
	ASSERT_TRUE(Load && Call);
	EXPECT_EQ(Load->GetFactoryFunction(), FindObject<UFunction>(nullptr, TEXT("/Script/Engine.AsyncActionHandleSaveGame:AsyncLoadGameFromSlot")));
	EXPECT_EQ(Load->FindPinChecked(TEXT("SaveGame"))->PinType.PinSubCategoryObject.Get(), FindObject<UClass>(nullptr, TEXT("/Script/Engine.SaveGame")));
	EXPECT_EQ(Load->FindPinChecked(TEXT("SlotName"))->DefaultValue, TEXT("Slot1"));
	// Compares the whole link list, so it fails on an extra link as well as on a missing one.
	EXPECT_EQ(Load->FindPinChecked(TEXT("Completed"))->LinkedTo, TArray<UEdGraphPin*>{Call->GetExecPin()});
	// Every pin as the editor makes it: the factory's "const int32" parameter gives a const input, the call's parameter
	// is made without a default, and the call's target is typed by this Blueprint's class.
	TArray<FString> PinIds;
	// No pin is exempted this time: the one reference left out was a call target, and that pin is
	// typed anew by this Blueprint's class.
	PinRecords::RecordsOf(Text).GetKeys(PinIds);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::DescribeNotWrittenBack(InThisProject(Text), NodeTextTest::ExportText(Imported.Array()), PinIds))), "");
	EXPECT_EQ(Compile(), 0);
}

TEST_F(DelegateNodesTest, ACreateEventNodeBindsAFunctionThroughABindNodeAndTakesItsSignature)
{
	UK2Node_AddDelegate* Bind = Cast<UK2Node_AddDelegate>(Place(UK2Node_AddDelegate::StaticClass(), Blueprint->SkeletonGeneratedClass.Get(), TEXT("OnOpened")));
	UK2Node_CreateDelegate* Create = AddTestNode<UK2Node_CreateDelegate>(Graph, -300, 100);
	ASSERT_TRUE(Bind && Create);
	// A create-event node has no signature of its own; it takes the one of the pin its output is
	// wired to, so before wiring there is none.
	EXPECT_EQ(Create->GetDelegateSignature(), nullptr) << "unwired";
	// Supplies the function to be bound, with parameters copied from the dispatcher's signature so
	// that the two match. The last argument leaves the new node unselected.
	ASSERT_NE(UK2Node_CustomEvent::CreateFromFunction(FVector2D(-300.0, 300.0), Graph, TEXT("OnOpened_Event"), Bind->GetDelegateSignature(), false), nullptr);
	// The function is chosen by name alone, which has to equal the name given to the event above.
	Create->SelectedFunctionName = TEXT("OnOpened_Event");
	ASSERT_TRUE(Schema->TryCreateConnection(Create->GetDelegateOutPin(), Bind->GetDelegatePin()));
	// The bind node's pin names the signature by the generated class, as the editor names a Blueprint's member.
	EXPECT_EQ(Create->GetDelegateSignature(), Blueprint->GeneratedClass->FindFunctionByName(TEXT("OnOpened__DelegateSignature")));
	EXPECT_EQ(Compile(), 0);
}

// Checks the same reference in three places: filled in from either class's function, written back
// by a pasted node, and written by a node placed from the menu.
TEST_F(DelegateNodesTest, ABindNodeNamesTheBlueprintsOwnSignatureByTheGeneratedClassAndTheIdOfItsGraph)
{
	using namespace PinRecords;
	// The editor names a Blueprint's function from outside by the generated class, whichever class's copy it holds,
	// with the id of the graph the function comes from: here the dispatcher's signature graph.
	const FString OwnClass = TEXT("/Script/Engine.BlueprintGeneratedClass'/Game/BP_Delegates.BP_Delegates_C'");
	// Two different ids are in play. The signature function is identified by its graph's
	// GraphGuid, as here, while the dispatcher property in OwnReference further down is identified
	// by the id of its member variable. Swapping them would break the comparison.
	const FString OwnSignature = FString::Printf(TEXT("(MemberParent=\"%s\",MemberName=\"OnOpened__DelegateSignature\",MemberGuid=%s)"), *OwnClass,
		*Blueprint->DelegateSignatureGraphs[0]->GraphGuid.ToString());
	for (UClass* Class : {Blueprint->SkeletonGeneratedClass.Get(), Blueprint->GeneratedClass.Get()})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Class->GetName()));
		FSimpleMemberReference Reference;
		// For the skeleton class this starts from the skeleton's copy of the function and must
		// still yield the generated class as parent; otherwise saved text would name a class that
		// exists only inside the editor.
		FMemberReference::FillSimpleMemberReference<UFunction>(Class->FindFunctionByName(TEXT("OnOpened__DelegateSignature")), Reference);
		EXPECT_EQ(Reference.MemberParent.Get(), Blueprint->GeneratedClass.Get());
		EXPECT_EQ(Reference.MemberGuid, Blueprint->DelegateSignatureGraphs[0]->GraphGuid);
	}

	const FString OwnReference = FString::Printf(TEXT("(MemberParent=\"%s\",MemberName=\"OnOpened\",MemberGuid=%s)"), *OwnClass,
		*FBlueprintEditorUtils::FindMemberVariableGuidByName(Blueprint, TEXT("OnOpened")).ToString());
	const FString Pins = DelegateNodeBasePins(TEXT("E500000000000000000000000000000"), TEXT("\"") + OwnClass + TEXT("\""))
		+ EventInputPin(TEXT("E5000000000000000000000000000004"), OwnSignature);
	const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, DelegateNodeHead(TEXT("K2Node_AddDelegate"), TEXT("K2Node_AddDelegate_0"), OwnReference) + Pins + TEXT("End Object\n"));
	ASSERT_EQ(Pasted.Num(), 1);
	// Only the pins are compared, matched by their ids. The pasted node has to keep those ids for
	// the records to meet.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeDifferences(RecordsOf(Pins), RecordsOf(NodeTextTest::ExportText(Pasted.Array()))))), "");

	UK2Node_AddDelegate* Placed = Cast<UK2Node_AddDelegate>(Place(UK2Node_AddDelegate::StaticClass(), Blueprint->SkeletonGeneratedClass.Get(), TEXT("OnOpened"), 300));
	ASSERT_NE(Placed, nullptr);
	const FString EventPinId = Placed->GetDelegatePin()->PinId.ToString();
	// A placed node has ids of its own, so the expected pin is built with its id and the rest of
	// the node is left out of the comparison.
	const TMap<FString, FRecord> PlacedEvent = {{EventPinId, RecordsOf(NodeTextTest::ExportText({Placed})).FindRef(EventPinId)}};
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeDifferences(RecordsOf(EventInputPin(*EventPinId, OwnSignature)), PlacedEvent))), "");
}

// Follows two events through the moments at which their delegate output may gain a signature:
// Remade through a compile and a rebuild of the node, Wired through a connection while only the
// skeleton class has its function.
TEST_F(DelegateNodesTest, APlacedCustomEventsDelegateOutputNamesItsFunctionOnceTheBlueprintHasItAndTheNodeIsRemadeOrWired)
{
	UK2Node_AddDelegate* Bind = Cast<UK2Node_AddDelegate>(Place(UK2Node_AddDelegate::StaticClass(), Blueprint->SkeletonGeneratedClass.Get(), TEXT("OnOpened")));
	ASSERT_NE(Bind, nullptr);
	UK2Node_CustomEvent* Remade = UK2Node_CustomEvent::CreateFromFunction(FVector2D(-300.0, 300.0), Graph, TEXT("OnOpened_Remade"), Bind->GetDelegateSignature(), false);
	ASSERT_NE(Remade, nullptr);
	EXPECT_EQ(DelegateOutputDifferences(Remade, FString()), "") << "placed, the Blueprint has no function for the event yet";
	ASSERT_EQ(Compile(), 0);
	EXPECT_EQ(DelegateOutputDifferences(Remade, FString()), "") << "a compile makes the function but remakes no node";
	// Remaking the node creates its pins again, and by now there is a function for the delegate
	// output to name.
	Remade->ReconstructNode();
	EXPECT_EQ(DelegateOutputDifferences(Remade, OwnEventFunction(TEXT("OnOpened_Remade"), Remade->NodeGuid)), "");

	// Until the next compile the function is the skeleton class's alone, named all the same by the generated class.
	UK2Node_CustomEvent* Wired = UK2Node_CustomEvent::CreateFromFunction(FVector2D(-300.0, 600.0), Graph, TEXT("OnOpened_Wired"), Bind->GetDelegateSignature(), false);
	ASSERT_NE(Wired, nullptr);
	// Regenerates the skeleton class but not the generated one. The two assertions below make sure
	// this in-between state really exists; without it the test would say nothing about naming a
	// function that only the skeleton has.
	FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
	ASSERT_NE(Blueprint->SkeletonGeneratedClass->FindFunctionByName(TEXT("OnOpened_Wired")), nullptr);
	ASSERT_EQ(Blueprint->GeneratedClass->FindFunctionByName(TEXT("OnOpened_Wired")), nullptr);
	EXPECT_EQ(DelegateOutputDifferences(Wired, FString()), "");
	ASSERT_TRUE(Schema->TryCreateConnection(Wired->FindPinChecked(UK2Node_Event::DelegateOutputName), Bind->GetDelegatePin()));
	// The written form of a link is the node's name and the pin's id, with a comma after each
	// entry even when there is only one, all in brackets.
	const FString Links = FString::Printf(TEXT("(%s %s,)"), *Bind->GetName(), *Bind->GetDelegatePin()->PinId.ToString());
	EXPECT_EQ(DelegateOutputDifferences(Wired, OwnEventFunction(TEXT("OnOpened_Wired"), Wired->NodeGuid), Links), "") << "wiring the output types it";
}

TEST_F(DelegateNodesTest, APastedCustomEventsDelegateOutputNamesTheFunctionTheBlueprintItIsPastedInHasForIt)
{
	using namespace PinRecords;
	// As the editor writes the event of a compiled BP_Delegates, whose function its delegate output names.
	const FGuid NodeGuid(0x7C1E55A0, 0x2D4B4F61, 0x9A03B7E2, 0x51C8D946);
	const FString Pins = EventDelegatePin(TEXT("C7000000000000000000000000000001"), OwnEventFunction(TEXT("OnClosed"), NodeGuid))
		+ EnginePin(TEXT("C7000000000000000000000000000002"), TEXT("then"), {PinRecords::Output, Exec})
		+ EnginePin(TEXT("C7000000000000000000000000000003"), TEXT("Amount"), {PinRecords::Output, Int});
	// The UserDefinedPin line is needed besides the Amount pin itself: when the node is remade
	// further down, parameter pins are built from these definitions, and Amount would otherwise be
	// lost.
	const FString Text = FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CustomEvent Name=\"K2Node_CustomEvent_0\" ")
											 TEXT("ExportPath=\"/Script/BlueprintGraph.K2Node_CustomEvent'/Game/BP_Delegates.BP_Delegates:EventGraph.K2Node_CustomEvent_0'\"\n")
											 TEXT("   CustomFunctionName=\"OnClosed\"\n   NodeGuid=%s\n%s")
											 TEXT("   CustomProperties UserDefinedPin (PinName=\"Amount\",PinType=(PinCategory=\"int\"),DesiredPinDirection=EGPD_Output)\n")
											 TEXT("End Object\n"),
		*NodeGuid.ToString(), *Pins);
	const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Text);
	ASSERT_EQ(Pasted.Num(), 1);
	UK2Node_CustomEvent* Event = Cast<UK2Node_CustomEvent>(*Pasted.CreateConstIterator());
	ASSERT_NE(Event, nullptr);
	// The Blueprint pasted into has no function of that name (the editor pastes no event whose name it has): none types the output.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeDifferences(RecordsOf(Pins), RecordsOf(NodeTextTest::ExportText({Event}))))),
		"\"OutputDelegate\".PinType.PinSubCategoryMemberReference: pasted " + std::string(TCHAR_TO_UTF8(*OwnEventFunction(TEXT("OnClosed"), NodeGuid))) + ", copied ()");
	// The compile gives the Blueprint a function OnClosed, and only then can remaking the node
	// type its output. In the opposite order the reference would still be empty.
	ASSERT_EQ(Compile(), 0);
	Event->ReconstructNode();
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeDifferences(RecordsOf(Pins), RecordsOf(NodeTextTest::ExportText({Event}))))), "")
		<< "compiled and remade, the copy is written back as it was pasted";
}

// Pastes four dispatcher nodes at once and checks each for the dispatcher it resolves to, its two
// titles, its pins and its saved delegate reference.
TEST_F(DelegateNodesTest, AssignUnbindUnbindAllAndCallPasteWholeWithTheEditorsTitlesAndWriteTheirPinsBack)
{
	using namespace PinRecords;
	const FString PrimitiveReference = TEXT("(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.PrimitiveComponent'\",MemberName=\"OnComponentHit\")");
	const FString BeginOverlapReference =
		TEXT("(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.PrimitiveComponent'\",MemberName=\"OnComponentBeginOverlap\")");
	// The Blueprint's own dispatcher, as its menu entry names it: by the generated class and the variable's id.
	const FString OwnReference = FString::Printf(TEXT("(MemberParent=\"/Script/Engine.BlueprintGeneratedClass'/Game/BP_Delegates.BP_Delegates_C'\",MemberName=\"OnOpened\",MemberGuid=%s)"),
		*FBlueprintEditorUtils::FindMemberVariableGuidByName(Blueprint, TEXT("OnOpened")).ToString());
	const FString PrimitivePath = ClassPath(TEXT("/Script/Engine.PrimitiveComponent"));
	const FString OwnClassPath = TEXT("\"/Script/Engine.BlueprintGeneratedClass'/Game/BP_Delegates.BP_Delegates_C'\"");
	const struct
	{
		const TCHAR* Name;
		FString Head;
		FString Pins;
		// The full title is shown on the node and the menu title in the action list. They differ
		// only for Assign, which once placed calls itself "Bind Event to" like a plain Bind node.
		const char* Title;
		const char* MenuTitle;
	} Cases[] = {
		{TEXT("K2Node_AssignDelegate_0"), DelegateNodeHead(TEXT("K2Node_AssignDelegate"), TEXT("K2Node_AssignDelegate_0"), PrimitiveReference),
			DelegateNodeBasePins(TEXT("E100000000000000000000000000000"), PrimitivePath)
				+ EventInputPin(TEXT("E1000000000000000000000000000004"), EngineSignature(TEXT("ComponentHitSignature__DelegateSignature"))),
			"Bind Event to On Component Hit", "Assign On Component Hit"},
		{TEXT("K2Node_RemoveDelegate_0"), DelegateNodeHead(TEXT("K2Node_RemoveDelegate"), TEXT("K2Node_RemoveDelegate_0"), BeginOverlapReference),
			DelegateNodeBasePins(TEXT("E200000000000000000000000000000"), PrimitivePath)
				+ EventInputPin(TEXT("E2000000000000000000000000000004"), EngineSignature(TEXT("ComponentBeginOverlapSignature__DelegateSignature"))),
			"Unbind Event from On Component Begin Overlap", "Unbind Event from On Component Begin Overlap"},
		{TEXT("K2Node_ClearDelegate_0"), DelegateNodeHead(TEXT("K2Node_ClearDelegate"), TEXT("K2Node_ClearDelegate_0"), OwnReference),
			DelegateNodeBasePins(TEXT("E300000000000000000000000000000"), OwnClassPath), "Unbind all Events from On Opened", "Unbind all Events from On Opened"},
		// The call's parameter inputs are made without a default of their own: only the value typed into one is written.
		{TEXT("K2Node_CallDelegate_0"), DelegateNodeHead(TEXT("K2Node_CallDelegate"), TEXT("K2Node_CallDelegate_0"), OwnReference),
			DelegateNodeBasePins(TEXT("E400000000000000000000000000000"), OwnClassPath)
				+ EnginePin(TEXT("E4000000000000000000000000000004"), TEXT("Amount"), {Int, Field(TEXT("DefaultValue"), Quoted(TEXT("3")))}),
			"Call On Opened", "Call On Opened"},
	};
	FString Text;
	for (const auto& Case : Cases)
	{
		// The four objects are joined into a single text and pasted in one go, so they have to
		// carry different names and pin ids; the prefixes E1 to E4 see to the latter.
		Text += Case.Head + Case.Pins + TEXT("End Object\n");
	}
	const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Text);
	// Exactly as many nodes as were written: the pasted Assign node adds no custom event to the
	// set, unlike one placed from the menu.
	ASSERT_EQ(Pasted.Num(), UE_ARRAY_COUNT(Cases));
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		// Looked up by name because the set has no useful order, then cast to the base class that
		// all four node types share.
		const UK2Node_BaseMCDelegate* Node = Cast<UK2Node_BaseMCDelegate>(NodeTextTest::FindNamed(Pasted, Case.Name));
		ASSERT_NE(Node, nullptr);
		EXPECT_NE(Node->GetProperty(), nullptr) << "the pasted reference finds its dispatcher";
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString())), Case.Title);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Node->GetNodeTitle(ENodeTitleType::MenuTitle).ToString())), Case.MenuTitle);
		const FString Copied = NodeTextTest::ExportText({const_cast<UK2Node_BaseMCDelegate*>(Node)});
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeDifferences(RecordsOf(Case.Pins), RecordsOf(Copied)))), "");
		TArray<FString> HeadLines;
		Case.Head.ParseIntoArrayLines(HeadLines);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::LinesNotWrittenBack({HeadLines[1]}, Copied))), "") << "the delegate reference is written back";
	}
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*NodeTextTest::Compile(Blueprint))), "") << "nothing runs the pasted nodes, so nothing of them is checked";
}
