#include "Editor.h"
#include "EdGraphSchema_K2.h"
#include "Editor/TransBuffer.h"
#include "Engine/UserDefinedStruct.h"
#include "Kismet2/StructureEditorUtils.h"
#include "EditorModules.h"
#include "ScopedTransaction.h"
#include "StringPrinters.h"
#include "TestObjectTypes.h"
#include "UObject/Package.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include <gtest/gtest.h>

namespace
{
	class TransactionTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			LoadEditorModules();
			GEditor->ResetTransaction(INVTEXT("test"));
			Package = CreatePackage(*FString::Printf(TEXT("/Temp/Transactions_%d"), Counter++));
		}

		UTestObject* MakeObject(const TCHAR* Name, EObjectFlags Flags = RF_Transactional)
		{
			return NewObject<UTestObject>(Package, FName(Name), Flags);
		}

		int32 Steps() const { return GEditor->Trans->GetQueueLength(); }

		UPackage* Package = nullptr;
		static inline int32 Counter = 0;
	};
}

TEST_F(TransactionTest, UndoAndRedoSwapTheRecordedState)
{
	UTestObject* Object = MakeObject(TEXT("Object"));
	UTestObject* Other = MakeObject(TEXT("Other"));
	{
		FScopedTransaction Transaction(INVTEXT("Change things"));
		Object->Modify();
		Object->Count = 1;
		Object->Words.Add(TEXT("new"));
		Object->Target = Other;
		Object->Count = 2;
	}
	ASSERT_EQ(Steps(), 1);
	EXPECT_EQ(GEditor->Trans->GetTransaction(0)->GetTitle().ToString(), TEXT("Change things"));

	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Object->Count, 7) << "the value before the first change comes back";
	EXPECT_TRUE(Object->Words.IsEmpty());
	EXPECT_EQ(Object->Target, nullptr);
	EXPECT_FALSE(GEditor->UndoTransaction()) << "nothing more to undo";

	ASSERT_TRUE(GEditor->RedoTransaction());
	EXPECT_EQ(Object->Count, 2);
	EXPECT_EQ(Object->Target, Other);
	EXPECT_FALSE(GEditor->RedoTransaction());
}

TEST_F(TransactionTest, CancelKeepsEveryEditAndOnlyDropsTheStep)
{
	UTestObject* Object = MakeObject(TEXT("Object"));
	UTestObject* Kept = MakeObject(TEXT("Kept"));
	Object->Children.Add(Kept);
	const int32 StepsBefore = Steps();
	TWeakObjectPtr<UTestObject> Made;
	{
		FScopedTransaction Transaction(INVTEXT("Batch"));
		Object->Modify();
		Object->Children.Reset();
		Object->Label = TEXT("half done");
		ASSERT_TRUE(Object->Rename(TEXT("Renamed")));
		Made = MakeObject(TEXT("Made"));
		Object->Children.Add(Made.Get());
		Transaction.Cancel();
		EXPECT_FALSE(Transaction.IsOutstanding());
		EXPECT_FALSE(GEditor->IsTransactionActive());
	}
	EXPECT_EQ(Steps(), StepsBefore) << "a cancelled step is not in the undo buffer";
	EXPECT_EQ(Object->GetName(), TEXT("Renamed"));
	EXPECT_EQ(Object->Label, TEXT("half done"));
	ASSERT_EQ(Object->Children.Num(), 1);
	EXPECT_EQ(Object->Children[0], Made.Get());
	EXPECT_TRUE(Made.IsValid()) << "an object made in the step stays";
	EXPECT_FALSE(GEditor->UndoTransaction()) << "there is nothing to take the edits back";
}

TEST_F(TransactionTest, CancellingAStepBringsBackTheRedoStepsItDisplaced)
{
	UTestObject* Object = MakeObject(TEXT("Object"));
	{
		FScopedTransaction Transaction(INVTEXT("First"));
		Object->Modify();
		Object->Count = 1;
	}
	ASSERT_TRUE(GEditor->UndoTransaction());
	{
		FScopedTransaction Transaction(INVTEXT("Cancelled"));
		Object->Modify();
		Object->Count = 2;
		Transaction.Cancel();
	}
	EXPECT_EQ(Object->Count, 2);
	ASSERT_TRUE(GEditor->RedoTransaction()) << "the undone step can still be redone";
	EXPECT_EQ(Object->Count, 1);
}

TEST_F(TransactionTest, EndingAndUndoingWithoutRedoRollsBackAndLeavesNoStep)
{
	UTestObject* Object = MakeObject(TEXT("Object"));
	UTestObject* Kept = MakeObject(TEXT("Kept"));
	Object->Children.Add(Kept);
	{
		FScopedTransaction Transaction(INVTEXT("Earlier"));
		Kept->Modify();
		Kept->Count = 1;
	}
	TWeakObjectPtr<UTestObject> Made;
	{
		FScopedTransaction Transaction(INVTEXT("Batch"));
		Object->Modify();
		Object->Children.Reset();
		ASSERT_TRUE(Object->Rename(TEXT("Renamed")));
		Made = MakeObject(TEXT("Made"));
		Object->Children.Add(Made.Get());
	}
	ASSERT_TRUE(GEditor->UndoTransaction(false));
	EXPECT_EQ(Object->GetName(), TEXT("Object"));
	ASSERT_EQ(Object->Children.Num(), 1);
	EXPECT_EQ(Object->Children[0], Kept);
	EXPECT_EQ(FindObject<UTestObject>(Package, TEXT("Made")), nullptr);
	EXPECT_EQ(Steps(), 1) << "only the earlier step is left";
	EXPECT_FALSE(GEditor->RedoTransaction()) << "the rolled-back batch cannot be redone";
	EXPECT_EQ(Kept->Count, 1);

	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	EXPECT_FALSE(Made.IsValid(true)) << "with the step gone nothing keeps the made object";
}

TEST_F(TransactionTest, NestedScopesMakeOneStepAndAnInnerCancelForgetsOnlyTheInnerRecords)
{
	UTestObject* Object = MakeObject(TEXT("Object"));
	UTestObject* Other = MakeObject(TEXT("Other"));
	{
		FScopedTransaction Outer(INVTEXT("Outer"));
		Object->Modify();
		Object->Count = 1;
		{
			FScopedTransaction Inner(INVTEXT("Inner"));
			Object->Label = TEXT("inner");
		}
	}
	EXPECT_EQ(Steps(), 1);
	EXPECT_EQ(GEditor->Trans->GetTransaction(0)->GetTitle().ToString(), TEXT("Outer"));

	{
		FScopedTransaction Outer(INVTEXT("Outer again"));
		Object->Modify();
		Object->Count = 5;
		{
			FScopedTransaction Inner(INVTEXT("Inner"));
			Other->Modify();
			Other->Count = 9;
			Inner.Cancel();
		}
		EXPECT_TRUE(GEditor->IsTransactionActive()) << "the outer step goes on";
	}
	ASSERT_EQ(Steps(), 2);
	EXPECT_EQ(Object->Count, 5);
	EXPECT_EQ(Other->Count, 9);
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Object->Count, 1) << "the outer records are kept";
	EXPECT_EQ(Other->Count, 9) << "the inner scope's records were forgotten";
}

TEST_F(TransactionTest, AnObjectWhoseRecordAnInnerCancelDroppedIsRecordedAfreshByItsNextChange)
{
	UTestObject* Object = MakeObject(TEXT("Object"));
	{
		FScopedTransaction Outer(INVTEXT("Outer"));
		{
			FScopedTransaction Inner(INVTEXT("Inner"));
			Object->Modify();
			Object->Count = 9;
			Inner.Cancel();
		}
		EXPECT_EQ(GEditor->Trans->GetTransaction(0)->GetRecordCount(), 0);
		Object->Modify();
		Object->Count = 10;
		Object->Modify();
		Object->Count = 11;
	}
	ASSERT_EQ(Steps(), 1);
	EXPECT_EQ(GEditor->Trans->GetTransaction(0)->GetRecordCount(), 1) << "recorded once, at its first change after the cancel";
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Object->Count, 9) << "the state the object had when the step recorded it again";
	ASSERT_TRUE(GEditor->RedoTransaction());
	EXPECT_EQ(Object->Count, 11);
}

TEST_F(TransactionTest, ObjectsMadeInAStepComeAndGoWithIt)
{
	UTestObject* Made = nullptr;
	{
		FScopedTransaction Transaction(INVTEXT("Make"));
		Made = MakeObject(TEXT("Made"), RF_Transactional | RF_Public | RF_Standalone);
		Made->Count = 3;
	}
	EXPECT_TRUE(Made->IsAsset());
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_FALSE(IsValid(Made));
	EXPECT_FALSE(Made->IsAsset());
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	ASSERT_TRUE(Made->IsValidLowLevel()) << "the redo step keeps it alive";
	ASSERT_TRUE(GEditor->RedoTransaction());
	EXPECT_TRUE(IsValid(Made));
	EXPECT_EQ(Made->Count, 3);
	EXPECT_EQ(FindObject<UTestObject>(Package, TEXT("Made")), Made);
}

TEST_F(TransactionTest, RemovedObjectsStayValidWhileAStepNeedsThem)
{
	UTestObject* Holder = MakeObject(TEXT("Holder"), RF_Transactional | RF_Public | RF_Standalone);
	TWeakObjectPtr<UTestObject> Removed = MakeObject(TEXT("Removed"));
	Holder->Children.Add(Removed.Get());
	{
		FScopedTransaction Transaction(INVTEXT("Remove"));
		Holder->Modify();
		Holder->Children.Reset();
	}
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	ASSERT_TRUE(Removed.IsValid()) << "the undo step refers to it";
	ASSERT_TRUE(GEditor->UndoTransaction());
	ASSERT_EQ(Holder->Children.Num(), 1);
	EXPECT_EQ(Holder->Children[0], Removed.Get());

	ASSERT_TRUE(GEditor->RedoTransaction());
	GEditor->ResetTransaction(INVTEXT("forget"));
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	EXPECT_FALSE(Removed.IsValid(true)) << "once no step needs it, it is collected";
}

TEST_F(TransactionTest, PlainValuesComeBackAndTheUnrecordedMembersBesideThemKeepTheirState)
{
	// First, Unrecorded and Second lie side by side, and the two bits share a byte: the step must not carry the
	// unrecorded member or bit along with its neighbours.
	UTestPlainObject* Object = NewObject<UTestPlainObject>(Package, TEXT("Plain"), RF_Transactional | RF_Public | RF_Standalone);
	TWeakObjectPtr<UTestObject> OldTarget = MakeObject(TEXT("OldTarget"));
	UTestObject* NewTarget = MakeObject(TEXT("NewTarget"), RF_Transactional | RF_Public | RF_Standalone);
	Object->Target = OldTarget.Get();
	Object->Fixed[1] = 4;
	{
		FScopedTransaction Transaction(INVTEXT("Change"));
		Object->Modify();
		Object->First = 1;
		Object->Unrecorded = 2;
		Object->Second = 3;
		Object->bRecordedBit = 1;
		Object->bUnrecordedBit = 1;
		Object->Mode = ETestMode::Running;
		Object->Wide = 2.5;
		Object->Target = NewTarget;
		Object->Fixed[1] = 9;
	}
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	ASSERT_TRUE(OldTarget.IsValid()) << "the step's record of the old target keeps it";

	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Object->First, 0);
	EXPECT_EQ(Object->Second, 0);
	EXPECT_EQ(int32(Object->bRecordedBit), 0);
	EXPECT_EQ(Object->Mode, ETestMode::Idle);
	EXPECT_EQ(Object->Wide, 0.0);
	EXPECT_EQ(Object->Target, OldTarget.Get());
	EXPECT_EQ(Object->Fixed[0], 0);
	EXPECT_EQ(Object->Fixed[1], 4);
	EXPECT_EQ(Object->Unrecorded, 2) << "a member the step does not record keeps its present value";
	EXPECT_EQ(int32(Object->bUnrecordedBit), 1) << "so does a bit it does not record, beside one it does";

	ASSERT_TRUE(GEditor->RedoTransaction());
	EXPECT_EQ(Object->First, 1);
	EXPECT_EQ(Object->Second, 3);
	EXPECT_EQ(int32(Object->bRecordedBit), 1);
	EXPECT_EQ(Object->Mode, ETestMode::Running);
	EXPECT_EQ(Object->Wide, 2.5);
	EXPECT_EQ(Object->Target, NewTarget);
	EXPECT_EQ(Object->Fixed[1], 9);
	EXPECT_EQ(Object->Unrecorded, 2);
	EXPECT_EQ(int32(Object->bUnrecordedBit), 1);
}

TEST_F(TransactionTest, RenamesSwappedInOneStepUndoTogether)
{
	UTestObject* A = MakeObject(TEXT("A"));
	UTestObject* B = MakeObject(TEXT("B"));
	{
		FScopedTransaction Transaction(INVTEXT("Swap"));
		ASSERT_TRUE(A->Rename(TEXT("Temp")));
		ASSERT_TRUE(B->Rename(TEXT("A")));
		ASSERT_TRUE(A->Rename(TEXT("B")));
	}
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(A->GetName(), TEXT("A"));
	EXPECT_EQ(B->GetName(), TEXT("B"));
	ASSERT_TRUE(GEditor->RedoTransaction());
	EXPECT_EQ(A->GetName(), TEXT("B"));
	EXPECT_EQ(B->GetName(), TEXT("A"));
}

TEST_F(TransactionTest, OnlyTransactionalObjectsAreRecordedAndNewStepsDropRedo)
{
	UTestObject* Plain = MakeObject(TEXT("Plain"), RF_NoFlags);
	UTestObject* Tracked = MakeObject(TEXT("Tracked"));
	{
		FScopedTransaction Transaction(INVTEXT("First"));
		EXPECT_FALSE(Plain->Modify());
		EXPECT_TRUE(Tracked->Modify());
		Plain->Count = 1;
		Tracked->Count = 1;
	}
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Plain->Count, 1);
	EXPECT_EQ(Tracked->Count, 7);
	{
		FScopedTransaction Transaction(INVTEXT("Second"));
		Tracked->Modify();
		Tracked->Count = 2;
		EXPECT_FALSE(GEditor->UndoTransaction()) << "no undo while a step is open";
	}
	EXPECT_EQ(Steps(), 1) << "the undone step was dropped";
	EXPECT_FALSE(GEditor->RedoTransaction());
}

TEST_F(TransactionTest, WithoutAnEditorScopesRecordNothing)
{
	UTestObject* Object = MakeObject(TEXT("Object"));
	UEditorEngine* Editor = GEditor;
	GEditor = nullptr;
	{
		FScopedTransaction Transaction(INVTEXT("Nothing"));
		EXPECT_FALSE(Transaction.IsOutstanding());
		EXPECT_FALSE(Object->Modify());
	}
	GEditor = Editor;
	EXPECT_EQ(Steps(), 0);
}

TEST_F(TransactionTest, UndoingAStructureEditCompilesTheRestoredMembers)
{
	UUserDefinedStruct* Struct = FStructureEditorUtils::CreateUserDefinedStruct(Package, TEXT("S_Undo"), RF_Public | RF_Standalone);
	{
		FScopedTransaction Transaction(INVTEXT("Add member"));
		ASSERT_TRUE(FStructureEditorUtils::AddVariable(Struct, FEdGraphPinType(UEdGraphSchema_K2::PC_Int, NAME_None, nullptr, EPinContainerType::None, false, FEdGraphTerminalType())));
	}
	ASSERT_NE(Struct->FindPropertyByName(TEXT("MemberVar_1")), nullptr);
	GEditor->UndoTransaction();
	EXPECT_EQ(FStructureEditorUtils::GetVarDesc(Struct).Num(), 1);
	EXPECT_EQ(Struct->FindPropertyByName(TEXT("MemberVar_1")), nullptr) << "the members follow the restored descriptions";
	GEditor->RedoTransaction();
	EXPECT_NE(Struct->FindPropertyByName(TEXT("MemberVar_1")), nullptr);
}
