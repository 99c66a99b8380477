/*
 * Checks the JSON arguments of each tool before the tool runs and collects the faults as pairs of
 * field and message. A tool's validator tests its top-level fields; where the tool takes a batch,
 * it hands the elements of "operations" one by one to a second validator, which looks the action
 * up in a table and runs that action's checks. Faults are gathered rather than stopping at the
 * first, except where a missing or unknown word leaves the rest undecidable. The checks only read
 * the arguments, and whether the named assets, nodes or pins exist is not looked at here.
 */
#include "OrlixAIValidation.h"

#include "AnimationTools/OrlixAIStateMachineHelpers.h"
#include "AssetTools/OrlixAINewAssetLocation.h"
#include "Dom/JsonValue.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAINameCheck.h"
#include "Server/OrlixAIReplyEnvelope.h"

// The one place here that marks a result as failed, so adding to Errors directly would leave
// bValid out of step with the list.
void FValidationResult::AddError(const FString& Field, const FString& Message)
{
	bValid = false;
	Errors.Add({Field, Message});
}

// Writes the result as a failure reply. The message carries the first error alone, while the
// suggestions repeat every error with its field: errors at "blueprint" and "operations" give one
// message and two suggestions. It builds a failure whatever bValid says, so it is meant for a
// result that holds errors.
FString FValidationResult::ToJsonString() const
{
	TSharedRef<FJsonObject> Error = MakeShared<FJsonObject>();
	Error->SetStringField(TEXT("error_code"), OrlixAIErrorCodes::ValidationError);
	if (Errors.Num() > 0)
	{
		Error->SetStringField(TEXT("message"), Errors[0].Message);
	}
	TArray<FString> Suggestions;
	for (const FValidationError& Entry : Errors)
	{
		Suggestions.Add(FString::Printf(TEXT("Field '%s': %s"), *Entry.Field, *Entry.Message));
	}
	Error->SetArrayField(TEXT("suggestions"), OrlixAIReplyEnvelope::MakeStringArray(Suggestions));
	return OrlixAIReplyEnvelope::Write(OrlixAIReplyEnvelope::MakeFailure(Error));
}

namespace
{
	using FJsonValues = TArray<TSharedPtr<FJsonValue>>;
	using FArgs = FOrlixAIValidation::FArgs;

	// The result for arguments that are no object at all. No field can be named then, so the error
	// sits at "arguments".
	FValidationResult NullArguments()
	{
		FValidationResult Result;
		Result.AddError(TEXT("arguments"), TEXT("Arguments object is null"));
		return Result;
	}

	// Copies through AddError, so Into turns invalid as soon as From holds one error and stays as
	// it was when From holds none.
	void AppendErrors(FValidationResult& Into, const FValidationResult& From)
	{
		for (const FValidationError& Entry : From.Errors)
		{
			Into.AddError(Entry.Field, Entry.Message);
		}
	}

	/** A field read as text; empty when it is absent or its value does not read as text (null, array, object). */
	FString ReadText(const FJsonObject& Object, const TCHAR* Field)
	{
		FString Text;
		Object.TryGetStringField(Field, Text);
		return Text;
	}

	/** "text": present and reads as text of at least one character. Blanks count; nothing is trimmed. */
	bool HasText(const FJsonObject& Object, const TCHAR* Field)
	{
		return !ReadText(Object, Field).IsEmpty();
	}

	// Tells only whether the field reads as a number; zero and negative numbers count, and their
	// range is left to the caller.
	bool HasNumber(const FJsonObject& Object, const TCHAR* Field)
	{
		double Number = 0.0;
		return Object.TryGetNumberField(Field, Number);
	}

	void RequireText(FValidationResult& Result, const FJsonObject& Object, const TCHAR* Field, const TCHAR* Message)
	{
		if (!HasText(Object, Field))
		{
			Result.AddError(Field, Message);
		}
	}

	/** "word": an optional field whose text, when present, must be one of Words (letter case ignored). */
	void CheckWord(FValidationResult& Result, const FJsonObject& Object, const TCHAR* Field, const TSet<FString>& Words, const TCHAR* Message)
	{
		if (Object.HasField(Field) && !Words.Contains(ReadText(Object, Field)))
		{
			Result.AddError(Field, Message);
		}
	}

	/** An optional number: true with the value when present and numeric; a present non-number adds NotNumberMessage. */
	bool ReadOptionalNumber(FValidationResult& Result, const FJsonObject& Object, const TCHAR* Field, const FString& NotNumberMessage, double& OutNumber)
	{
		// Absence is tested first because it is no fault here. A field that is present but null
		// goes on to the next test and is reported as not a number.
		if (!Object.HasField(Field))
		{
			return false;
		}
		if (!Object.TryGetNumberField(Field, OutNumber))
		{
			Result.AddError(Field, NotNumberMessage);
			return false;
		}
		return true;
	}

	/** An optional number that must not be negative, with one message for both faults. */
	void CheckNonNegative(FValidationResult& Result, const FJsonObject& Object, const TCHAR* Field, const TCHAR* Message)
	{
		// The two tests cannot both add an error: a value that is no number makes
		// ReadOptionalNumber return false, which skips the sign test.
		double Number = 0.0;
		if (ReadOptionalNumber(Result, Object, Field, Message, Number) && Number < 0.0)
		{
			Result.AddError(Field, Message);
		}
	}

	/** The optional "limit" of the search and listing tools: a number from 0 to Max inclusive, 0 asking for the default. */
	void CheckLimit(FValidationResult& Result, const FJsonObject& Object, int32 Max)
	{
		double Limit = 0.0;
		// With Max at 100, the values 0 and 100 pass while -1 and 101 are refused. The sign and
		// range are judged only after the value was read as a number, so a bad limit gives one
		// error.
		if (ReadOptionalNumber(Result, Object, TEXT("limit"), TEXT("'limit' must be a number"), Limit) && (Limit < 0.0 || Limit > Max))
		{
			Result.AddError(TEXT("limit"), FString::Printf(TEXT("'limit' must be between 0 and %d (0 = use default)"), Max));
		}
	}

	/**
	 * Content paths: "/Game/..." in any letter case, or "/Game" itself written exactly so, without a backslash or an
	 * empty, "." or ".." segment (those would lead out of the content folder).
	 */
	bool IsGamePath(const FString& Path)
	{
		// The slash is part of the prefix, so "/GameData/X" does not pass as a content path, and
		// the bare root needs its own comparison. "/Game/Maps/../X" has the right start but fails
		// the segment test.
		return (Path.StartsWith(TEXT("/Game/"), ESearchCase::IgnoreCase) || Path.Equals(TEXT("/Game"), ESearchCase::CaseSensitive))
			&& !OrlixAINewAssetLocation::HasUnsafeSegment(Path);
	}

	/** A letter or underscore, then letters, digits or underscores, judged one UTF-16 unit at a time. */
	bool IsIdentifier(const FString& Name)
	{
		for (int32 Index = 0; Index < Name.Len(); ++Index)
		{
			const TCHAR Ch = Name[Index];
			// A digit is allowed only from the second character on: "_2D" passes, "2D" fails at
			// index 0, and "My Asset" fails at the blank.
			const bool bAllowed = FChar::IsAlpha(Ch) || Ch == TEXT('_') || (Index > 0 && FChar::IsDigit(Ch));
			if (!bAllowed)
			{
				return false;
			}
		}
		// An empty name never enters the loop, so it has to be refused here.
		return !Name.IsEmpty();
	}

	/** How a batch tool words an absent, mistyped and empty array field. */
	struct FArrayMessages
	{
		const TCHAR* Absent;
		const TCHAR* NotArray;
		const TCHAR* Empty;
	};

	/** The elements of a non-empty array field, or null after adding the fitting error at the field. */
	const FJsonValues* ReadNonEmptyArray(FValidationResult& Result, const FJsonObject& Object, const TCHAR* Field, const FArrayMessages& Messages)
	{
		// Values stays null until the field is read as an array, which is why the empty test has
		// to come last. The pointer returned refers to the array inside Object, so it is good only
		// while the arguments live and are not changed. Callers use null to skip the element
		// checks, since the error is already recorded.
		const FJsonValues* Values = nullptr;
		const TCHAR* Message = nullptr;
		if (!Object.HasField(Field))
		{
			Message = Messages.Absent;
		}
		else if (!Object.TryGetArrayField(Field, Values))
		{
			Message = Messages.NotArray;
		}
		else if (Values->IsEmpty())
		{
			Message = Messages.Empty;
		}
		if (Message)
		{
			Result.AddError(Field, Message);
			return nullptr;
		}
		return Values;
	}

	// Two sets of wording for the same rule: the second one tells an absent field apart from one
	// of the wrong type or without elements.
	const FArrayMessages NonEmptyOperations = {
		TEXT("'operations' must be a non-empty array"), TEXT("'operations' must be a non-empty array"), TEXT("'operations' must be a non-empty array")};
	const FArrayMessages RequiredNonEmptyOperations = {
		TEXT("'operations' array is required"), TEXT("'operations' must be a non-empty array"), TEXT("'operations' must be a non-empty array")};

	// Positions count from 0, as in JSON tools: the third operation is "operations[2]". Field
	// errors add a dot and the field's name to this.
	FString ElementPath(const TCHAR* ArrayField, int32 Index)
	{
		return FString::Printf(TEXT("%s[%d]"), ArrayField, Index);
	}

	/** The element as an object, or null when it is no object. */
	TSharedPtr<FJsonObject> AsObjectOrNull(const TSharedPtr<FJsonValue>& Value)
	{
		const TSharedPtr<FJsonObject>* Object = nullptr;
		// The value itself may be a null pointer, so it is tested before it is asked for its
		// object. The result is a shared pointer of its own and keeps the object alive.
		return Value.IsValid() && Value->TryGetObject(Object) ? *Object : TSharedPtr<FJsonObject>();
	}

	/** Runs ValidateOne on every element, from position 0, and appends the errors of each in order. */
	void ValidateOperations(FValidationResult& Result, const FJsonValues& Operations, FValidationResult (*ValidateOne)(const FArgs&, int32))
	{
		for (int32 Index = 0; Index < Operations.Num(); ++Index)
		{
			// An element that is no object is passed on as null rather than skipped, so that the
			// operation's validator can report it under its own position. One bad operation does
			// not keep the later ones from being checked.
			AppendErrors(Result, ValidateOne(AsObjectOrNull(Operations[Index]), Index));
		}
	}

	/** The checks of one batch operation; every error lands under the operation's prefix "operations[N]". */
	class FOperationChecker
	{
	public:
		// Everything is kept by reference, so the result, operation, prefix and action must
		// outlive the checker. ValidateOperation holds them in its own frame and drops the checker
		// when it returns.
		FOperationChecker(FValidationResult& InResult, const FJsonObject& InOperation, const FString& InPrefix, const FString& InAction)
			: Action(InAction), Operation(InOperation), Result(InResult), Prefix(InPrefix)
		{
		}

		/** The action exactly as the caller wrote it. */
		const FString& Action;
		const FJsonObject& Operation;

		bool Has(const TCHAR* Field) const { return Operation.HasField(Field); }
		// The leading "::" is needed because the member of the same name hides the free function
		// inside the class.
		bool HasText(const TCHAR* Field) const { return ::HasText(Operation, Field); }
		bool HasNumber(const TCHAR* Field) const { return ::HasNumber(Operation, Field); }
		// True for an empty object as well; only the kind of the value is tested.
		bool HasObject(const TCHAR* Field) const
		{
			const TSharedPtr<FJsonObject>* Object = nullptr;
			return Operation.TryGetObjectField(Field, Object);
		}

		// Puts the error at the field's full path, so a missing "pin" in the second operation is
		// reported at "operations[1].pin".
		void FieldError(const TCHAR* Field, const FString& Message) { Result.AddError(Prefix + TEXT(".") + Field, Message); }
		// For a fault no single field is to blame for, such as an either-or rule that nothing
		// satisfies; it is reported at "operations[N]" itself.
		void OperationError(const FString& Message) { Result.AddError(Prefix, Message); }

		void RequireText(const TCHAR* Field, const FString& Message) { if (!HasText(Field)) { FieldError(Field, Message); } }
		// Weaker than RequireText on purpose of the field: an empty string, false, zero or null
		// all count as present. It suits values where those are meaningful, such as setting a
		// property to an empty text.
		void RequirePresent(const TCHAR* Field, const FString& Message) { if (!Has(Field)) { FieldError(Field, Message); } }
		void RequireNumber(const TCHAR* Field, const FString& Message) { if (!HasNumber(Field)) { FieldError(Field, Message); } }
		void RequireObject(const TCHAR* Field, const FString& Message) { if (!HasObject(Field)) { FieldError(Field, Message); } }

		/** Message with the action as written in place of its "{0}". */
		FString ForAction(const TCHAR* Format) const { return FString::Format(Format, {Action}); }

	private:
		FValidationResult& Result;
		const FString& Prefix;
	};

	using FActionChecks = void (*)(FOperationChecker&);

	/** What the operations of one batch tool share: how a missing object and an unknown action read, and each action's checks. */
	struct FOperationRules
	{
		/** Error at the bare prefix for an element that is no object. */
		const TCHAR* NoObjectMessage;
		/** "{0}" is the action as written. */
		const TCHAR* UnknownActionFormat;
		/** Whether a present but empty "action" counts as an unknown word rather than as a missing action. */
		bool bEmptyActionIsUnknown;
		/** Keyed by action; FString keys ignore letter case. */
		TMap<FString, FActionChecks> Actions;
	};

	/** The head of every operation (no object, no action, unknown action: each ends the operation), then its action's checks. */
	FValidationResult ValidateOperation(const FOperationRules& Rules, const FArgs& Operation, int32 Index)
	{
		// A fresh result for this one operation; ValidateOperations appends it to the call's
		// result afterwards, so an early return here ends this operation and not the batch.
		FValidationResult Result;
		const FString Prefix = ElementPath(TEXT("operations"), Index);
		if (!Operation.IsValid())
		{
			Result.AddError(Prefix, Rules.NoObjectMessage);
			return Result;
		}
		const FString Action = ReadText(*Operation, TEXT("action"));
		// The flag decides how an empty "action" reads. When it is true, an operation with
		// "action": "" goes on to the lookup and is reported as unknown action ''; when it is
		// false, the same operation is told that 'action' is required. An absent field is reported
		// as missing either way.
		const bool bActionMissing = Rules.bEmptyActionIsUnknown ? !Operation->HasField(TEXT("action")) : Action.IsEmpty();
		if (bActionMissing)
		{
			Result.AddError(Prefix + TEXT(".action"), TEXT("'action' is required"));
			return Result;
		}
		// The lookup ignores letter case, so "Connect" finds the checks of "connect". Action keeps
		// the caller's spelling, which is what messages built from it show.
		const FActionChecks* Checks = Rules.Actions.Find(Action);
		if (!Checks)
		{
			Result.AddError(Prefix + TEXT(".action"), FString::Format(Rules.UnknownActionFormat, {Action}));
			return Result;
		}
		// Prefix and Action are locals the checker refers to, so both have to stay alive until the
		// checks have run.
		FOperationChecker Checker(Result, *Operation, Prefix, Action);
		(*Checks)(Checker);
		return Result;
	}

	// "'%s' is required for %s" and its number form, with the field and the action as written.
	void RequireTextFor(FOperationChecker& Check, const TCHAR* Field)
	{
		Check.RequireText(Field, FString::Printf(TEXT("'%s' is required for %s"), Field, *Check.Action));
	}
	void RequireNumberFor(FOperationChecker& Check, const TCHAR* Field)
	{
		Check.RequireNumber(Field, FString::Printf(TEXT("'%s' (number) is required for %s"), Field, *Check.Action));
	}

	/** A wire spec of insert_node may name a pin only together with the existing node it is on. */
	void CheckWireSpec(FValidationResult& Result, const FJsonObject& Args, const TCHAR* Key)
	{
		const TSharedPtr<FJsonObject>* Spec = nullptr;
		// Four cases pass: no such field, a value that is no object, a spec that names its node,
		// and a spec without a pin. Only a pin alone is refused, for example {"pin": "Result"},
		// since nothing says which node it is on. The order matters, as Spec may be dereferenced
		// only after it was read as an object.
		if (!Args.TryGetObjectField(Key, Spec) || HasText(**Spec, TEXT("node")) || !HasText(**Spec, TEXT("pin")))
		{
			return;
		}
		Result.AddError(Key, FString::Printf(
			TEXT("'%s.pin' was given but '%s.node' is empty \u2014 name the existing node to wire, or omit both to insert unwired"), Key, Key));
	}
}

// ---------------------------------------------------------------------------------------------------------
// Blueprint graph tools

FValidationResult FOrlixAIValidation::ValidateReadBlueprint(const FArgs& Args)
{
	// The checks below dereference Args, so null has to end the call here.
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	// An absent mode passes, as CheckWord looks only at fields that are present. The set compares
	// without regard to letter case, so "T3D" is accepted too.
	static const TSet<FString> Modes = {TEXT("describe"), TEXT("t3d"), TEXT("overview")};
	FValidationResult Result;
	RequireText(Result, *Args, TEXT("blueprint"), TEXT("'blueprint' is required and must be non-empty"));
	CheckWord(Result, *Args, TEXT("mode"), Modes, TEXT("'mode' must be 'describe', 't3d', or 'overview'"));
	// Neither number has an upper bound here, unlike the limits that go through CheckLimit.
	CheckNonNegative(Result, *Args, TEXT("offset"), TEXT("'offset' must be a non-negative integer"));
	CheckNonNegative(Result, *Args, TEXT("limit"), TEXT("'limit' must be a non-negative integer (0 = use default)"));
	return Result;
}

// Only asks that both texts are there. The node text is not parsed, so text that passes here can
// still fail to import.
FValidationResult FOrlixAIValidation::ValidateWriteBlueprint(const FArgs& Args)
{
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	FValidationResult Result;
	RequireText(Result, *Args, TEXT("blueprint"), TEXT("'blueprint' is required and must be non-empty"));
	RequireText(Result, *Args, TEXT("t3d"), TEXT("'t3d' is required and must be non-empty"));
	return Result;
}

FValidationResult FOrlixAIValidation::ValidateCompileBlueprint(const FArgs& Args)
{
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	FValidationResult Result;
	RequireText(Result, *Args, TEXT("blueprint"), TEXT("'blueprint' is required and must be non-empty"));
	return Result;
}

// Checks the target and then each operation. The two parts are independent, so a call with no
// blueprint and a faulty operation gets both errors in one reply.
FValidationResult FOrlixAIValidation::ValidateEditBlueprint(const FArgs& Args)
{
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	static const FArrayMessages OperationsMessages = {
		TEXT("'operations' array is required"), TEXT("'operations' array is required"), TEXT("'operations' array must not be empty")};
	FValidationResult Result;
	RequireText(Result, *Args, TEXT("blueprint"), TEXT("'blueprint' is required and must be non-empty"));
	// Null means the array's own fault has been added already, so there are no operations to look
	// at.
	if (const FJsonValues* Operations = ReadNonEmptyArray(Result, *Args, TEXT("operations"), OperationsMessages))
	{
		ValidateOperations(Result, *Operations, &ValidateEditOperation);
	}
	return Result;
}

// Looks the operation up in a table that is built on the first call and shared by later ones. This
// is the one batch tool whose rules treat an empty action as an unknown word, so its reply then
// lists the actions to choose from.
FValidationResult FOrlixAIValidation::ValidateEditOperation(const FArgs& Operation, int32 Index)
{
	static const FOperationRules Rules = {
		TEXT("operation must be a JSON object"),
		TEXT("Unknown action '{0}'. Must be one of: connect, disconnect, set_pin_default, set_node_property, set_pin_visibility, delete_node"),
		true,
		{
			{TEXT("connect"), [](FOperationChecker& Check) {
				// The four ends are tested one by one, so an operation that gives only
				// 'source_node' gets three errors and the caller can mend it in one go.
				Check.RequireText(TEXT("source_node"), TEXT("'source_node' is required for connect/disconnect"));
				Check.RequireText(TEXT("source_pin"), TEXT("'source_pin' is required for connect/disconnect"));
				Check.RequireText(TEXT("target_node"), TEXT("'target_node' is required for connect/disconnect"));
				Check.RequireText(TEXT("target_pin"), TEXT("'target_pin' is required for connect/disconnect"));
			}},
			{TEXT("disconnect"), [](FOperationChecker& Check) {
				// The same four fields as connect, with the same wording, because a link is
				// identified by both of its ends.
				Check.RequireText(TEXT("source_node"), TEXT("'source_node' is required for connect/disconnect"));
				Check.RequireText(TEXT("source_pin"), TEXT("'source_pin' is required for connect/disconnect"));
				Check.RequireText(TEXT("target_node"), TEXT("'target_node' is required for connect/disconnect"));
				Check.RequireText(TEXT("target_pin"), TEXT("'target_pin' is required for connect/disconnect"));
			}},
			{TEXT("set_pin_default"), [](FOperationChecker& Check) {
				Check.RequireText(TEXT("node"), TEXT("'node' is required for set_pin_default"));
				Check.RequireText(TEXT("pin"), TEXT("'pin' is required for set_pin_default"));
				// Presence is enough, so an empty string can be given as the new default.
				Check.RequirePresent(TEXT("value"), TEXT("'value' is required for set_pin_default"));
			}},
			{TEXT("set_node_property"), [](FOperationChecker& Check) {
				Check.RequireText(TEXT("node"), TEXT("'node' is required for set_node_property"));
				Check.RequireText(TEXT("property"), TEXT("'property' is required for set_node_property"));
				Check.RequirePresent(TEXT("value"), TEXT("'value' is required for set_node_property"));
			}},
			{TEXT("set_pin_visibility"), [](FOperationChecker& Check) {
				Check.RequireText(TEXT("node"), TEXT("'node' is required for set_pin_visibility"));
				Check.RequireText(TEXT("property"), TEXT("'property' is required for set_pin_visibility"));
				// Tested by presence, since false is as good an answer as true.
				Check.RequirePresent(TEXT("visible"), TEXT("'visible' (bool) is required for set_pin_visibility"));
			}},
			{TEXT("delete_node"), [](FOperationChecker& Check) {
				Check.RequireText(TEXT("node"), TEXT("'node' is required for delete_node"));
			}},
		}};
	return ValidateOperation(Rules, Operation, Index);
}

// The node list is optional, and an empty one passes as well. When it is given, each element must
// be a non-empty name, and each bad one is reported at its own position, such as "nodes[3]".
FValidationResult FOrlixAIValidation::ValidateLayoutGraph(const FArgs& Args)
{
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	FValidationResult Result;
	RequireText(Result, *Args, TEXT("blueprint"), TEXT("'blueprint' is required and must be non-empty"));
	const FJsonValues* Nodes = nullptr;
	if (Args->HasField(TEXT("nodes")) && !Args->TryGetArrayField(TEXT("nodes"), Nodes))
	{
		Result.AddError(TEXT("nodes"), TEXT("'nodes' must be an array of node names"));
	}
	// Nodes is null when the field is absent or no array, so the loop's condition also stands for
	// those two cases.
	for (int32 Index = 0; Nodes && Index < Nodes->Num(); ++Index)
	{
		FString Name;
		const TSharedPtr<FJsonValue>& Node = (*Nodes)[Index];
		if (!Node.IsValid() || !Node->TryGetString(Name) || Name.IsEmpty())
		{
			Result.AddError(ElementPath(TEXT("nodes"), Index), TEXT("node name must be a non-empty string"));
		}
	}
	return Result;
}

// Needs the Blueprint and the node's menu name; the wires are optional. The two ends are checked
// apart from each other, so one or both may be left out.
FValidationResult FOrlixAIValidation::ValidateInsertNode(const FArgs& Args)
{
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	FValidationResult Result;
	RequireText(Result, *Args, TEXT("blueprint"), TEXT("'blueprint' is required and must be non-empty"));
	RequireText(Result, *Args, TEXT("node"), TEXT("'node' is required and must be non-empty (the node's menu name)"));
	CheckWireSpec(Result, *Args, TEXT("connect_from"));
	CheckWireSpec(Result, *Args, TEXT("connect_to"));
	return Result;
}

// Needs a non-empty query, while the limit may be left out or be 0 to take the default; more than
// 100 is refused.
FValidationResult FOrlixAIValidation::ValidateSearchNodes(const FArgs& Args)
{
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	FValidationResult Result;
	RequireText(Result, *Args, TEXT("query"), TEXT("'query' is required and must be non-empty"));
	CheckLimit(Result, *Args, 100);
	return Result;
}

// ---------------------------------------------------------------------------------------------------------
// Class inspection, Blueprint structure and components

FValidationResult FOrlixAIValidation::ValidateInspectClass(const FArgs& Args)
{
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	// What "filter" may say. The filter itself is optional, and only a present one is compared
	// with this set.
	static const TSet<FString> Filters = {TEXT("all"), TEXT("properties"), TEXT("functions")};
	FValidationResult Result;
	RequireText(Result, *Args, TEXT("class_name"), TEXT("'class_name' is required and must be non-empty"));
	CheckWord(Result, *Args, TEXT("filter"), Filters, TEXT("'filter' must be 'all', 'properties', or 'functions'"));
	CheckLimit(Result, *Args, 100);
	return Result;
}

// Checks the target and passes each operation to ValidateManageOperation. An empty list is
// refused, so a call that passes has at least one operation.
FValidationResult FOrlixAIValidation::ValidateManageBlueprint(const FArgs& Args)
{
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	FValidationResult Result;
	RequireText(Result, *Args, TEXT("blueprint"), TEXT("'blueprint' is required"));
	if (const FJsonValues* Operations = ReadNonEmptyArray(Result, *Args, TEXT("operations"), RequiredNonEmptyOperations))
	{
		ValidateOperations(Result, *Operations, &ValidateManageOperation);
	}
	return Result;
}

// Maps each action to the fields it cannot do without. An action with no required field still
// needs its entry, as get_class_default shows: the empty check is what makes the action known, and
// without it the operation would be refused as unknown.
FValidationResult FOrlixAIValidation::ValidateManageOperation(const FArgs& Operation, int32 Index)
{
	// One check shared by the actions that need only a name. It takes the action from the
	// operation being checked, so the message fits whichever entry led here: "remove_macro" gives
	// "'name' is required for remove_macro". The lambda captures nothing, which lets it become the
	// plain function pointer the table stores.
	static const FActionChecks NameForAction = [](FOperationChecker& Check) {
		Check.RequireText(TEXT("name"), Check.ForAction(TEXT("'name' is required for {0}")));
	};
	static const FActionChecks InterfacePathForAction = [](FOperationChecker& Check) {
		Check.RequireText(TEXT("interface_path"), Check.ForAction(TEXT("'interface_path' is required for {0}")));
	};
	// Has to stand after the shared checks above, whose pointers are copied into the table when it
	// is built.
	static const FOperationRules Rules = {
		TEXT("Operation is null"),
		TEXT("Unknown action: '{0}'"),
		false,
		{
			{TEXT("add_variable"), [](FOperationChecker& Check) {
				Check.RequireText(TEXT("name"), TEXT("'name' is required for add_variable"));
				Check.RequireText(TEXT("type"), TEXT("'type' is required for add_variable"));
			}},
			{TEXT("remove_variable"), NameForAction},
			{TEXT("set_variable_property"), [](FOperationChecker& Check) {
				Check.RequireText(TEXT("name"), TEXT("'name' is required for set_variable_property"));
				Check.RequireText(TEXT("property"), TEXT("'property' is required for set_variable_property"));
				// Any present value passes; whether it suits the property is not judged here.
				Check.RequirePresent(TEXT("value"), TEXT("'value' is required for set_variable_property"));
			}},
			{TEXT("add_function"), NameForAction},
			{TEXT("remove_function"), NameForAction},
			{TEXT("add_function_param"), [](FOperationChecker& Check) {
				// A parameter is found by its function and its own name together, so neither can
				// be left out, and a new one needs a type as well.
				Check.RequireText(TEXT("function"), TEXT("'function' is required for add_function_param"));
				Check.RequireText(TEXT("param_name"), TEXT("'param_name' is required for add_function_param"));
				Check.RequireText(TEXT("type"), TEXT("'type' is required for add_function_param"));
			}},
			{TEXT("remove_function_param"), [](FOperationChecker& Check) {
				Check.RequireText(TEXT("function"), TEXT("'function' is required for remove_function_param"));
				Check.RequireText(TEXT("param_name"), TEXT("'param_name' is required for remove_function_param"));
			}},
			{TEXT("add_macro"), NameForAction},
			{TEXT("remove_macro"), NameForAction},
			{TEXT("add_custom_event"), NameForAction},
			{TEXT("add_event_dispatcher"), NameForAction},
			{TEXT("remove_event_dispatcher"), NameForAction},
			{TEXT("add_interface"), InterfacePathForAction},
			{TEXT("remove_interface"), InterfacePathForAction},
			{TEXT("set_parent_class"), [](FOperationChecker& Check) {
				Check.RequireText(TEXT("parent_class_path"), TEXT("'parent_class_path' is required for set_parent_class"));
			}},
			{TEXT("set_class_default"), [](FOperationChecker& Check) {
				Check.RequireText(TEXT("property"), TEXT("'property' is required for set_class_default"));
			}},
			{TEXT("get_class_default"), [](FOperationChecker&) {}},
		}};
	return ValidateOperation(Rules, Operation, Index);
}

// Has the same shape as the other Blueprint batch tools; only the table of actions behind it
// differs.
FValidationResult FOrlixAIValidation::ValidateManageComponents(const FArgs& Args)
{
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	FValidationResult Result;
	RequireText(Result, *Args, TEXT("blueprint"), TEXT("'blueprint' is required"));
	if (const FJsonValues* Operations = ReadNonEmptyArray(Result, *Args, TEXT("operations"), RequiredNonEmptyOperations))
	{
		ValidateOperations(Result, *Operations, &ValidateComponentOperation);
	}
	return Result;
}

// Most actions here need the component's name and then whatever they change. Several ask for the
// name alone, and leave the choice of what to read or set to optional fields that are not checked
// here.
FValidationResult FOrlixAIValidation::ValidateComponentOperation(const FArgs& Operation, int32 Index)
{
	static const FOperationRules Rules = {
		TEXT("Operation is null"),
		TEXT("Unknown action: '{0}'"),
		false,
		{
			{TEXT("add_component"), [](FOperationChecker& Check) {
				Check.RequireText(TEXT("class"), TEXT("'class' is required for add_component"));
				Check.RequireText(TEXT("name"), TEXT("'name' is required for add_component"));
			}},
			{TEXT("remove_component"), [](FOperationChecker& Check) {
				Check.RequireText(TEXT("name"), TEXT("'name' is required for remove_component"));
			}},
			{TEXT("set_component_property"), [](FOperationChecker& Check) {
				Check.RequireText(TEXT("name"), TEXT("'name' is required for set_component_property"));
				Check.RequireText(TEXT("property"), TEXT("'property' is required for set_component_property"));
				Check.RequirePresent(TEXT("value"), TEXT("'value' is required for set_component_property"));
			}},
			{TEXT("get_component_property"), [](FOperationChecker& Check) {
				// Only the component has to be named; 'property' is not demanded at this point.
				Check.RequireText(TEXT("name"), TEXT("'name' is required for get_component_property"));
			}},
			{TEXT("get_animation"), [](FOperationChecker& Check) {
				Check.RequireText(TEXT("name"), TEXT("'name' is required for get_animation"));
			}},
			{TEXT("set_animation"), [](FOperationChecker& Check) {
				static const TSet<FString> Modes = {TEXT("AnimationBlueprint"), TEXT("AnimationSingleNode"), TEXT("AnimationCustomMode")};
				Check.RequireText(TEXT("name"), TEXT("'name' is required for set_animation"));
				// Each of the three fields may be left out, but not all of them, as there would be
				// nothing to set. No one field is at fault then, so the error goes to the
				// operation itself.
				if (!Check.Has(TEXT("anim_class")) && !Check.Has(TEXT("animation_mode")) && !Check.Has(TEXT("anim_to_play")))
				{
					Check.OperationError(TEXT("set_animation needs at least one of: anim_class, animation_mode, anim_to_play"));
				}
				// Runs whether or not the rule above held. A present but empty mode is refused
				// too, since an empty text is not among the words.
				if (Check.Has(TEXT("animation_mode")) && !Modes.Contains(ReadText(Check.Operation, TEXT("animation_mode"))))
				{
					Check.FieldError(TEXT("animation_mode"), TEXT("'animation_mode' must be AnimationBlueprint, AnimationSingleNode, or AnimationCustomMode"));
				}
			}},
			{TEXT("reparent_component"), [](FOperationChecker& Check) {
				Check.RequireText(TEXT("name"), TEXT("'name' is required for reparent_component"));
				// Only presence is asked for, so an empty 'new_parent' gets past this check, while
				// leaving the field out does not.
				Check.RequirePresent(TEXT("new_parent"), TEXT("'new_parent' is required for reparent_component"));
			}},
			{TEXT("set_collision"), [](FOperationChecker& Check) {
				Check.RequireText(TEXT("name"), TEXT("'name' is required for set_collision"));
			}},
			{TEXT("set_material"), [](FOperationChecker& Check) {
				Check.RequireText(TEXT("name"), TEXT("'name' is required for set_material"));
				// The component and the material are both needed; further fields of the operation
				// are not looked at here.
				Check.RequireText(TEXT("material"), TEXT("'material' is required for set_material"));
			}},
			{TEXT("set_post_process_material"), [](FOperationChecker& Check) {
				Check.RequireText(TEXT("name"), TEXT("'name' is required for set_post_process_material"));
				Check.RequireText(TEXT("material"), TEXT("'material' is required for set_post_process_material"));
			}},
		}};
	return ValidateOperation(Rules, Operation, Index);
}

// ---------------------------------------------------------------------------------------------------------
// State machines and animation assets

FValidationResult FOrlixAIValidation::ValidateStateMachine(const FArgs& Args)
{
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	FValidationResult Result;
	RequireText(Result, *Args, TEXT("blueprint"), TEXT("'blueprint' is required"));
	// Each operation is checked on its own. A state that an earlier operation of the batch adds is
	// not known here, so a later reference to it is only tested for being given.
	if (const FJsonValues* Operations = ReadNonEmptyArray(Result, *Args, TEXT("operations"), RequiredNonEmptyOperations))
	{
		ValidateOperations(Result, *Operations, &ValidateStateMachineOperation);
	}
	return Result;
}

// Separates names being made from names being looked up: a new name goes through CheckNewName,
// while a reference to an existing state only has to be there.
FValidationResult FOrlixAIValidation::ValidateStateMachineOperation(const FArgs& Operation, int32 Index)
{
	// A new state's or machine's name is refused as the tool refuses it: it would make the asset unloadable or its addresses unusable.
	static const auto CheckNewName = [](FOperationChecker& Check, const TCHAR* Field) {
		RequireTextFor(Check, Field);
		const FString Invalid = StateMachineHelpers::InvalidNameMessage(ReadText(Check.Operation, Field));
		// The verdict counts only for a name that was given. RequireTextFor has already reported
		// an empty one, and without this test the same field could get a second error.
		if (Check.HasText(Field) && !Invalid.IsEmpty())
		{
			Check.FieldError(Field, Invalid);
		}
	};
	// Shared by the actions that make a new machine, state, conduit or alias. It is a separate
	// lambda because the table stores functions that take only the checker, while CheckNewName
	// also needs the field.
	static const FActionChecks Name = [](FOperationChecker& Check) { CheckNewName(Check, TEXT("name")); };
	static const FActionChecks State = [](FOperationChecker& Check) { RequireTextFor(Check, TEXT("state")); };
	static const FActionChecks Transition = [](FOperationChecker& Check) {
		// Two ways to point at an existing transition: its node name, or the pair of states it
		// joins. {"from": "Idle"} alone is refused, as is {"to": "Run"}, while "transition" by
		// itself is enough and makes the other two unnecessary.
		if (!Check.HasText(TEXT("transition")) && !(Check.HasText(TEXT("from")) && Check.HasText(TEXT("to"))))
		{
			Check.OperationError(Check.ForAction(TEXT("{0} needs either 'transition' (node name) or both 'from' and 'to'")));
		}
	};
	static const FOperationRules Rules = {
		TEXT("Operation is null"),
		TEXT("Unknown action: '{0}'"),
		false,
		{
			{TEXT("get"), [](FOperationChecker&) {}},
			{TEXT("add_state_machine"), Name},
			{TEXT("add_state"), Name},
			{TEXT("add_conduit"), Name},
			{TEXT("add_state_alias"), Name},
			{TEXT("add_transition"), [](FOperationChecker& Check) {
				// Here both ends are needed and 'transition' is no substitute, because the
				// transition does not exist yet.
				RequireTextFor(Check, TEXT("from"));
				RequireTextFor(Check, TEXT("to"));
			}},
			{TEXT("set_transition_properties"), Transition},
			{TEXT("delete_transition"), Transition},
			{TEXT("set_entry_state"), State},
			{TEXT("rename_state"), [](FOperationChecker& Check) {
				// The old name is only looked up, so it needs no check of its form; the new one is
				// held to the same rule as the name of an added state.
				RequireTextFor(Check, TEXT("state"));
				CheckNewName(Check, TEXT("new_name"));
			}},
			{TEXT("delete_state"), State},
		}};
	return ValidateOperation(Rules, Operation, Index);
}

// The message for 'asset' says that a path is wanted, but only a non-empty text is tested; the
// kind of asset and whether an action fits it are not known here.
FValidationResult FOrlixAIValidation::ValidateAnimation(const FArgs& Args)
{
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	FValidationResult Result;
	RequireText(Result, *Args, TEXT("asset"), TEXT("'asset' (path to an animation asset) is required"));
	if (const FJsonValues* Operations = ReadNonEmptyArray(Result, *Args, TEXT("operations"), NonEmptyOperations))
	{
		ValidateOperations(Result, *Operations, &ValidateAnimationOperation);
	}
	return Result;
}

// One table serves montage, notify and blend space actions alike, so an action that does not suit
// the asset still passes here. The actions that take an index or a time ask for a number but do
// not test its range, which depends on the asset.
FValidationResult FOrlixAIValidation::ValidateAnimationOperation(const FArgs& Operation, int32 Index)
{
	static const FOperationRules Rules = {
		TEXT("Operation is null"),
		TEXT("Unknown action: '{0}'"),
		false,
		{
			{TEXT("get"), [](FOperationChecker&) {}},
			{TEXT("add_slot_track"), [](FOperationChecker& Check) { RequireTextFor(Check, TEXT("slot_name")); }},
			{TEXT("add_segment"), [](FOperationChecker& Check) { RequireTextFor(Check, TEXT("animation")); }},
			{TEXT("remove_segment"), [](FOperationChecker& Check) {
				RequireTextFor(Check, TEXT("slot"));
				// Tested as a number and not as a non-zero one, so index 0 is accepted.
				RequireNumberFor(Check, TEXT("index"));
			}},
			{TEXT("add_section"), [](FOperationChecker& Check) {
				RequireTextFor(Check, TEXT("name"));
				RequireNumberFor(Check, TEXT("start_time"));
			}},
			{TEXT("set_section_next"), [](FOperationChecker& Check) { RequireTextFor(Check, TEXT("section")); }},
			{TEXT("remove_section"), [](FOperationChecker& Check) { RequireTextFor(Check, TEXT("name")); }},
			{TEXT("set_sync_group"), [](FOperationChecker& Check) { RequireTextFor(Check, TEXT("group")); }},
			{TEXT("add_notify"), [](FOperationChecker& Check) {
				RequireNumberFor(Check, TEXT("time"));
				// Either field is enough and both together pass too; the error names both because
				// neither alone is at fault.
				if (!Check.HasText(TEXT("name")) && !Check.HasText(TEXT("notify_class")))
				{
					Check.OperationError(TEXT("add_notify needs either 'name' (named/skeleton notify) or 'notify_class' (class-based notify)"));
				}
			}},
			{TEXT("remove_notify"), [](FOperationChecker& Check) {
				// The index is looked for as a number, so 0 is a full answer and needs no name
				// beside it.
				if (!Check.HasText(TEXT("name")) && !Check.HasNumber(TEXT("index")))
				{
					Check.OperationError(TEXT("remove_notify needs either 'index' or 'name'"));
				}
			}},
			{TEXT("set_axis"), [](FOperationChecker& Check) {
				static const TSet<FString> Axes = {TEXT("x"), TEXT("y")};
				// Unlike the optional words checked by CheckWord, this one is required: an absent
				// axis is an error with the same message as a wrong one. "X" passes, because the
				// set ignores letter case.
				if (!Check.Has(TEXT("axis")) || !Axes.Contains(ReadText(Check.Operation, TEXT("axis"))))
				{
					Check.FieldError(TEXT("axis"), TEXT("'axis' must be 'x' or 'y'"));
				}
				RequireTextFor(Check, TEXT("name"));
				RequireNumberFor(Check, TEXT("min"));
				RequireNumberFor(Check, TEXT("max"));
			}},
			{TEXT("add_sample"), [](FOperationChecker& Check) {
				RequireTextFor(Check, TEXT("animation"));
				// Only 'x' is demanded; an operation without 'y' passes.
				RequireNumberFor(Check, TEXT("x"));
			}},
			{TEXT("edit_sample"), [](FOperationChecker& Check) {
				// The sample is found by its position, and 'x' must be given again even when the
				// caller means to change something else.
				RequireNumberFor(Check, TEXT("index"));
				RequireNumberFor(Check, TEXT("x"));
			}},
			{TEXT("remove_sample"), [](FOperationChecker& Check) { RequireNumberFor(Check, TEXT("index")); }},
		}};
	return ValidateOperation(Rules, Operation, Index);
}

// ---------------------------------------------------------------------------------------------------------
// Assets, references, logs and source

FValidationResult FOrlixAIValidation::ValidateSearchAssets(const FArgs& Args)
{
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	// The classes a search may be narrowed to. The list only matters when a filter was given, and
	// "blueprint" matches "Blueprint".
	static const TSet<FString> ClassFilters = {
		TEXT("Blueprint"), TEXT("WidgetBlueprint"), TEXT("AnimBlueprint"), TEXT("UserDefinedStruct"), TEXT("UserDefinedEnum"),
		TEXT("DataTable"), TEXT("Material"), TEXT("MaterialInstance"), TEXT("MaterialInstanceConstant"), TEXT("Texture2D"),
		TEXT("StaticMesh"), TEXT("SkeletalMesh"), TEXT("SoundWave"), TEXT("World"), TEXT("ParticleSystem"), TEXT("NiagaraSystem"),
		TEXT("NiagaraEmitter"), TEXT("AnimSequence"), TEXT("AnimMontage"), TEXT("AnimComposite"), TEXT("BlendSpace"),
		TEXT("BlendSpace1D"), TEXT("AimOffsetBlendSpace"), TEXT("AimOffsetBlendSpace1D"), TEXT("Skeleton")};
	FValidationResult Result;
	const FString ClassFilter = ReadText(*Args, TEXT("class_filter"));
	const FString Path = ReadText(*Args, TEXT("path"));
	// A search with none of the three would match everything. 'parent_class' and 'limit' do not
	// count, as they only narrow or cut a search. "search" is not an argument; it is the name
	// under which this joint fault is reported.
	if (!HasText(*Args, TEXT("query")) && ClassFilter.IsEmpty() && Path.IsEmpty())
	{
		Result.AddError(TEXT("search"), TEXT("At least one of 'query', 'class_filter', or 'path' must be provided"));
	}
	if (!ClassFilter.IsEmpty() && !ClassFilters.Contains(ClassFilter))
	{
		Result.AddError(TEXT("class_filter"), FString::Printf(
			TEXT("Unknown class_filter '%s'. Use: Blueprint, WidgetBlueprint, AnimBlueprint, UserDefinedStruct, UserDefinedEnum, ")
			TEXT("DataTable, Material, Texture2D, StaticMesh, SkeletalMesh, SoundWave, World, AnimSequence, AnimMontage, AnimComposite, ")
			TEXT("BlendSpace, BlendSpace1D, AimOffsetBlendSpace, AimOffsetBlendSpace1D, Skeleton"), *ClassFilter));
	}
	// Tested only when a path is given, since the search can do without one.
	if (!Path.IsEmpty() && !IsGamePath(Path))
	{
		Result.AddError(TEXT("path"), TEXT("'path' must start with '/Game/'"));
	}
	CheckLimit(Result, *Args, 200);
	// An empty class filter is allowed beside 'parent_class'. With "AnimBlueprint" as the filter
	// the pair is refused, because only the exact word "Blueprint", in any letter case, goes with
	// it.
	if (HasText(*Args, TEXT("parent_class")) && !ClassFilter.IsEmpty() && !ClassFilter.Equals(TEXT("Blueprint"), ESearchCase::IgnoreCase))
	{
		Result.AddError(TEXT("parent_class"), TEXT("'parent_class' filter is only valid when class_filter is 'Blueprint'"));
	}
	return Result;
}

// The action is judged first, as it decides which other fields are needed: a new name for
// duplicate and rename, a new path for move. The asset's own path is needed by all of them.
FValidationResult FOrlixAIValidation::ValidateManageAsset(const FArgs& Args)
{
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	static const TSet<FString> Actions = {TEXT("duplicate"), TEXT("rename"), TEXT("move"), TEXT("delete"), TEXT("save")};
	FValidationResult Result;
	const FString Action = ReadText(*Args, TEXT("action"));
	if (Action.IsEmpty())
	{
		Result.AddError(TEXT("action"), TEXT("'action' is required"));
		// Returns at once, because without a known action there is no telling which of the later
		// errors would apply.
		return Result;
	}
	if (!Actions.Contains(Action))
	{
		Result.AddError(TEXT("action"), TEXT("'action' must be 'duplicate', 'rename', 'move', 'delete', or 'save'"));
		return Result;
	}
	const FString AssetPath = ReadText(*Args, TEXT("asset_path"));
	if (AssetPath.IsEmpty())
	{
		Result.AddError(TEXT("asset_path"), TEXT("'asset_path' is required and must be non-empty"));
	}
	else if (!IsGamePath(AssetPath))
	{
		Result.AddError(TEXT("asset_path"), TEXT("'asset_path' must start with '/Game/'"));
	}
	const bool bDuplicate = Action.Equals(TEXT("duplicate"), ESearchCase::IgnoreCase);
	const bool bMove = Action.Equals(TEXT("move"), ESearchCase::IgnoreCase);
	// Compared without regard to letter case, as the set above is; an exact comparison would let
	// "Rename" through without a new name.
	if (bDuplicate || Action.Equals(TEXT("rename"), ESearchCase::IgnoreCase))
	{
		const FString NewName = ReadText(*Args, TEXT("new_name"));
		if (NewName.IsEmpty())
		{
			// Repeats the action as the caller wrote it, so the message for "Rename" keeps its
			// capital.
			Result.AddError(TEXT("new_name"), FString::Printf(TEXT("'new_name' is required for %s"), *Action));
		}
		else if (!IsIdentifier(NewName))
		{
			Result.AddError(TEXT("new_name"), TEXT("'new_name' must start with a letter or underscore and contain only alphanumeric characters or underscores"));
		}
	}
	const FString NewPath = ReadText(*Args, TEXT("new_path"));
	// A move cannot do without a destination, while a duplicate may leave it out and is checked
	// only when it gives one. For rename, delete and save the field is ignored, even when it holds
	// a bad path. The two branches exclude each other, so a move without a path gets one error.
	if (bMove && NewPath.IsEmpty())
	{
		Result.AddError(TEXT("new_path"), TEXT("'new_path' is required for move"));
	}
	else if ((bMove || bDuplicate) && !NewPath.IsEmpty() && !IsGamePath(NewPath))
	{
		Result.AddError(TEXT("new_path"), TEXT("'new_path' must start with '/Game/'"));
	}
	return Result;
}

namespace
{
	/** Struct fields need a name (of allowed characters and length), unique without regard to case, and a type. */
	void CheckStructFields(FValidationResult& Result, const FJsonObject& Args)
	{
		const FJsonValues* Fields = nullptr;
		// Without a 'fields' array there is nothing to go through and no error is added.
		if (!Args.TryGetArrayField(TEXT("fields"), Fields))
		{
			return;
		}
		// Holds the accepted names seen so far. FString keys ignore letter case, so "Speed" and
		// "speed" count as one name.
		TSet<FString> SeenNames;
		for (int32 Index = 0; Index < Fields->Num(); ++Index)
		{
			const FString Path = ElementPath(TEXT("fields"), Index);
			const TSharedPtr<FJsonObject> Field = AsObjectOrNull((*Fields)[Index]);
			if (!Field.IsValid())
			{
				Result.AddError(Path, TEXT("Field must be a JSON object"));
				// An element that is no object has no name or type to test, so one error is enough
				// for it.
				continue;
			}
			const FString Name = ReadText(*Field, TEXT("name"));
			if (Name.IsEmpty())
			{
				Result.AddError(Path + TEXT(".name"), TEXT("'name' is required for each field"));
			}
			else if (const FString Refusal = OrlixAINameCheck::WhyNameIsRefused(Name, TEXT("field name")); !Refusal.IsEmpty())
			{
				Result.AddError(Path + TEXT(".name"), Refusal);
			}
			else
			{
				// Of "Speed", "Size", "speed", the third is reported, at "fields[2].name". Only
				// names that passed the tests above reach this point, so a refused name repeated
				// twice is reported as refused both times and not as a duplicate.
				if (SeenNames.Contains(Name))
				{
					Result.AddError(Path + TEXT(".name"), FString::Printf(TEXT("Duplicate field name: '%s'"), *Name));
				}
				SeenNames.Add(Name);
			}
			// Tested whatever came of the name, so a field that lacks both gets both errors at
			// once.
			if (!HasText(*Field, TEXT("type")))
			{
				Result.AddError(Path + TEXT(".type"), TEXT("'type' is required for each field"));
			}
		}
	}

	/** Enum entries must be non-empty, of allowed characters and length, and unique without regard to case. */
	void CheckEnumEntries(FValidationResult& Result, const FJsonObject& Args)
	{
		const FJsonValues* Entries = nullptr;
		if (!Args.TryGetArrayField(TEXT("entries"), Entries))
		{
			return;
		}
		TSet<FString> SeenEntries;
		for (int32 Index = 0; Index < Entries->Num(); ++Index)
		{
			// Stays empty when the element is null, an array or an object, so one test below
			// covers those and the empty string.
			FString Entry;
			const TSharedPtr<FJsonValue>& Value = (*Entries)[Index];
			if (Value.IsValid())
			{
				Value->TryGetString(Entry);
			}
			if (Entry.IsEmpty())
			{
				Result.AddError(ElementPath(TEXT("entries"), Index), TEXT("Entry must be a non-empty string"));
				continue;
			}
			if (const FString Refusal = OrlixAINameCheck::WhyNameIsRefused(Entry, TEXT("entry")); !Refusal.IsEmpty())
			{
				Result.AddError(ElementPath(TEXT("entries"), Index), Refusal);
				// Skips the duplicate test and keeps the refused entry out of the set.
				continue;
			}
			// "Red" followed by "RED" is reported at the second position; the first one stands.
			if (SeenEntries.Contains(Entry))
			{
				Result.AddError(ElementPath(TEXT("entries"), Index), FString::Printf(TEXT("Duplicate entry: '%s'"), *Entry));
			}
			SeenEntries.Add(Entry);
		}
	}
}

// Checks what all asset types share (type, name, folder), then what the given type needs on top.
// No fault stops it, so a wrong type, a bad name and a bad path are reported together; a wrong
// type then matches none of the branches at the end.
FValidationResult FOrlixAIValidation::ValidateCreateAsset(const FArgs& Args)
{
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	static const TSet<FString> AssetTypes = {
		TEXT("Blueprint"), TEXT("WidgetBlueprint"), TEXT("UserDefinedStruct"), TEXT("UserDefinedEnum"), TEXT("Material"),
		TEXT("MaterialFunction"), TEXT("AnimBlueprint"), TEXT("AnimMontage"), TEXT("AnimComposite"), TEXT("BlendSpace"),
		TEXT("BlendSpace1D"), TEXT("AimOffsetBlendSpace"), TEXT("AimOffsetBlendSpace1D"), TEXT("AnimSequence")};
	// Types that cannot do without a skeleton. AnimBlueprint is left out, since a template one
	// needs none, and has its own branch below.
	static const TSet<FString> SkeletonBoundTypes = {
		TEXT("AnimMontage"), TEXT("AnimComposite"), TEXT("BlendSpace"), TEXT("BlendSpace1D"), TEXT("AimOffsetBlendSpace"),
		TEXT("AimOffsetBlendSpace1D"), TEXT("AnimSequence")};
	static const TSet<FString> BlueprintKinds = {TEXT("normal"), TEXT("interface"), TEXT("function_library"), TEXT("macro_library")};

	FValidationResult Result;
	const FString AssetType = ReadText(*Args, TEXT("asset_type"));
	if (AssetType.IsEmpty())
	{
		Result.AddError(TEXT("asset_type"), TEXT("'asset_type' is required"));
	}
	else if (!AssetTypes.Contains(AssetType))
	{
		Result.AddError(TEXT("asset_type"),
			TEXT("'asset_type' must be one of: Blueprint, WidgetBlueprint, UserDefinedStruct, UserDefinedEnum, Material, MaterialFunction, ")
			TEXT("AnimBlueprint, AnimMontage, AnimComposite, BlendSpace, BlendSpace1D, AimOffsetBlendSpace, AimOffsetBlendSpace1D, AnimSequence"));
	}
	const FString Name = ReadText(*Args, TEXT("name"));
	if (Name.IsEmpty())
	{
		Result.AddError(TEXT("name"), TEXT("'name' is required and must be non-empty"));
	}
	else if (!IsIdentifier(Name))
	{
		// "BP_Door" passes; "BP-Door" does not, because of the hyphen.
		Result.AddError(TEXT("name"), TEXT("'name' must start with a letter or underscore and contain only alphanumeric characters or underscores"));
	}
	const FString Path = ReadText(*Args, TEXT("path"));
	if (Path.IsEmpty())
	{
		Result.AddError(TEXT("path"), TEXT("'path' is required and must be non-empty"));
	}
	else if (!IsGamePath(Path))
	{
		Result.AddError(TEXT("path"), TEXT("'path' must start with '/Game/'"));
	}

	// Read once for the two branches that need it. It says only that some text was given, not that
	// it leads to a skeleton.
	const bool bSkeletonGiven = HasText(*Args, TEXT("skeleton"));
	if (AssetType.Equals(TEXT("Blueprint"), ESearchCase::IgnoreCase))
	{
		// An absent kind passes; a present one must be among the four words. The field is not
		// looked at for other asset types.
		if (Args->HasField(TEXT("blueprint_type")) && !BlueprintKinds.Contains(ReadText(*Args, TEXT("blueprint_type"))))
		{
			Result.AddError(TEXT("blueprint_type"), TEXT("'blueprint_type' must be 'normal', 'interface', 'function_library', or 'macro_library'"));
		}
	}
	else if (AssetType.Equals(TEXT("UserDefinedStruct"), ESearchCase::IgnoreCase))
	{
		CheckStructFields(Result, *Args);
	}
	else if (AssetType.Equals(TEXT("UserDefinedEnum"), ESearchCase::IgnoreCase))
	{
		CheckEnumEntries(Result, *Args);
	}
	else if (AssetType.Equals(TEXT("AnimBlueprint"), ESearchCase::IgnoreCase))
	{
		// Starts as false and keeps that value when the field is absent or does not read as a
		// boolean, so only a 'template' that reads as true lifts the need for a skeleton.
		bool bTemplate = false;
		Args->TryGetBoolField(TEXT("template"), bTemplate);
		if (!bSkeletonGiven && !bTemplate)
		{
			Result.AddError(TEXT("skeleton"), TEXT("'skeleton' (path to a USkeleton) is required for AnimBlueprint unless 'template' is true"));
		}
	}
	else if (SkeletonBoundTypes.Contains(AssetType) && !bSkeletonGiven)
	{
		// Reached only for types none of the branches above took. The message repeats the type as
		// the caller wrote it.
		Result.AddError(TEXT("skeleton"), FString::Printf(TEXT("'skeleton' (path to a USkeleton) is required for %s"), *AssetType));
	}
	return Result;
}

// Needs a content path; the direction may be left out, and the limit reaches up to 200.
FValidationResult FOrlixAIValidation::ValidateGetReferences(const FArgs& Args)
{
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	static const TSet<FString> Directions = {TEXT("dependencies"), TEXT("referencers"), TEXT("both")};
	FValidationResult Result;
	const FString AssetPath = ReadText(*Args, TEXT("asset_path"));
	if (AssetPath.IsEmpty())
	{
		Result.AddError(TEXT("asset_path"), TEXT("'asset_path' is required and must be non-empty"));
	}
	else if (!IsGamePath(AssetPath))
	{
		Result.AddError(TEXT("asset_path"), TEXT("'asset_path' must start with '/Game/'"));
	}
	CheckWord(Result, *Args, TEXT("direction"), Directions, TEXT("'direction' must be 'dependencies', 'referencers', or 'both'"));
	CheckLimit(Result, *Args, 200);
	return Result;
}

// The one tool that accepts null arguments: none of its fields is required, so a call without
// arguments is a complete one and gets a result without errors. Only a level that is given and not
// among the words is refused.
FValidationResult FOrlixAIValidation::ValidateReadLogs(const FArgs& Args)
{
	FValidationResult Result;
	if (!Args.IsValid())
	{
		return Result;
	}
	static const TSet<FString> Levels = {TEXT("error"), TEXT("warning"), TEXT("display"), TEXT("all"), TEXT("verbose")};
	CheckWord(Result, *Args, TEXT("level"), Levels, TEXT("'level' must be one of: error, warning, display, all, verbose"));
	return Result;
}

// The mode splits the rest: find needs a pattern, outline and raw need a file. A field that
// belongs to the other mode is not looked at.
FValidationResult FOrlixAIValidation::ValidateReadSource(const FArgs& Args)
{
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	static const TSet<FString> Modes = {TEXT("find"), TEXT("outline"), TEXT("raw")};
	static const TSet<FString> Scopes = {TEXT("project"), TEXT("engine"), TEXT("plugins")};
	FValidationResult Result;
	// The default applies only when the field is absent. A present but empty mode stays empty and
	// is refused below, where it would otherwise pass as "outline".
	const FString Mode = Args->HasField(TEXT("mode")) ? ReadText(*Args, TEXT("mode")) : FString(TEXT("outline"));
	if (!Modes.Contains(Mode))
	{
		Result.AddError(TEXT("mode"), TEXT("'mode' must be 'find', 'outline', or 'raw'"));
		// Ends here, since an unknown mode leaves open whether a pattern or a file is needed.
		return Result;
	}
	// Read early because the pattern's length rule depends on it; whether the word is a known
	// scope is checked further down.
	const FString Scope = Args->HasField(TEXT("scope")) ? ReadText(*Args, TEXT("scope")) : FString(TEXT("project"));
	if (Mode.Equals(TEXT("find"), ESearchCase::IgnoreCase))
	{
		const FString Pattern = ReadText(*Args, TEXT("pattern"));
		if (Pattern.IsEmpty())
		{
			Result.AddError(TEXT("pattern"), TEXT("'pattern' is required for find mode"));
		}
		else if (Scope.Equals(TEXT("engine"), ESearchCase::IgnoreCase) && Pattern.Len() < 4)
		{
			Result.AddError(TEXT("pattern"), TEXT("'pattern' must be at least 4 characters for engine scope"));
		}
	}
	else
	{
		const FString File = ReadText(*Args, TEXT("file"));
		if (File.IsEmpty())
		{
			Result.AddError(TEXT("file"), TEXT("'file' is required for outline/raw modes"));
		}
		else if (File.Contains(TEXT(".."), ESearchCase::CaseSensitive))
		{
			Result.AddError(TEXT("file"), TEXT("'file' must not contain '..'"));
		}
	}
	// Applies to every mode that got this far, so an unknown scope is reported in addition to a
	// missing pattern or file.
	CheckWord(Result, *Args, TEXT("scope"), Scopes, TEXT("'scope' must be 'project', 'engine', or 'plugins'"));
	CheckLimit(Result, *Args, 500);
	double Offset = 0.0;
	// Has one message for a value that is no number and another for a negative one; an absent
	// offset passes.
	if (ReadOptionalNumber(Result, *Args, TEXT("offset"), TEXT("'offset' must be a number"), Offset) && Offset < 0.0)
	{
		Result.AddError(TEXT("offset"), TEXT("'offset' must be non-negative"));
	}
	return Result;
}

// ---------------------------------------------------------------------------------------------------------
// Materials

FValidationResult FOrlixAIValidation::ValidateReadMaterial(const FArgs& Args)
{
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	// The mode is optional; only a word that is given is compared with these two.
	static const TSet<FString> Modes = {TEXT("describe"), TEXT("overview")};
	FValidationResult Result;
	RequireText(Result, *Args, TEXT("material"), TEXT("'material' is required and must be non-empty"));
	CheckWord(Result, *Args, TEXT("mode"), Modes, TEXT("'mode' must be 'describe' or 'overview'"));
	return Result;
}

FValidationResult FOrlixAIValidation::ValidateCompileMaterial(const FArgs& Args)
{
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	FValidationResult Result;
	RequireText(Result, *Args, TEXT("material"), TEXT("'material' is required and must be non-empty"));
	return Result;
}

// Needs the material and the type of expression. Whether such an expression exists is not looked
// up, so an unknown type passes this check.
FValidationResult FOrlixAIValidation::ValidateCreateMaterialExpression(const FArgs& Args)
{
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	FValidationResult Result;
	RequireText(Result, *Args, TEXT("material"), TEXT("'material' is required and must be non-empty"));
	RequireText(Result, *Args, TEXT("node"), TEXT("'node' (expression type, e.g. \"Multiply\") is required"));
	return Result;
}

// Checks the material and hands each operation to ValidateMaterialEditOperation, gathering the
// faults of both.
FValidationResult FOrlixAIValidation::ValidateEditMaterial(const FArgs& Args)
{
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	FValidationResult Result;
	RequireText(Result, *Args, TEXT("material"), TEXT("'material' is required and must be non-empty"));
	if (const FJsonValues* Operations = ReadNonEmptyArray(Result, *Args, TEXT("operations"), NonEmptyOperations))
	{
		ValidateOperations(Result, *Operations, &ValidateMaterialEditOperation);
	}
	return Result;
}

FValidationResult FOrlixAIValidation::ValidateMaterialEditOperation(const FArgs& Operation, int32 Index)
{
	// Fixed lower-case texts: unlike the transition either-check, these do not quote the action as written.
	static const auto RequireTarget = [](FOperationChecker& Check, const TCHAR* Message) {
		// A link ends either at another node or at a property of the material itself, so one of
		// the two must be named. 'to_input' is not tested, since it only adds to 'to_node'. The
		// message is passed in because connect and disconnect each name themselves.
		if (!Check.HasText(TEXT("to_property")) && !Check.HasText(TEXT("to_node")))
		{
			Check.OperationError(Message);
		}
	};
	static const FOperationRules Rules = {
		TEXT("operation must be an object"),
		TEXT("unknown action '{0}' (expected connect, disconnect, set_property, delete_node)"),
		false,
		{
			{TEXT("connect"), [](FOperationChecker& Check) {
				// A connection needs its source as well as its target, so an empty connect
				// operation gets two errors: one at its 'from_node' and one at the operation.
				Check.RequireText(TEXT("from_node"), TEXT("'from_node' is required for connect"));
				RequireTarget(Check, TEXT("connect needs either 'to_node' (+'to_input') or 'to_property'"));
			}},
			{TEXT("disconnect"), [](FOperationChecker& Check) {
				// Only the target is asked for; 'from_node' may be left out here.
				RequireTarget(Check, TEXT("disconnect needs either 'to_node' (+'to_input') or 'to_property'"));
			}},
			{TEXT("set_property"), [](FOperationChecker& Check) {
				Check.RequireText(TEXT("node"), TEXT("'node' is required for set_property"));
				Check.RequireText(TEXT("property"), TEXT("'property' is required for set_property"));
				// An empty text or false is a possible value, so presence is all that is tested.
				Check.RequirePresent(TEXT("value"), TEXT("'value' is required for set_property"));
			}},
			{TEXT("delete_node"), [](FOperationChecker& Check) {
				Check.RequireText(TEXT("node"), TEXT("'node' is required for delete_node"));
			}},
		}};
	return ValidateOperation(Rules, Operation, Index);
}

FValidationResult FOrlixAIValidation::ValidateCreateMaterialInstance(const FArgs& Args)
{
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	FValidationResult Result;
	RequireText(Result, *Args, TEXT("name"), TEXT("'name' is required and must be non-empty"));
	const FString Path = ReadText(*Args, TEXT("path"));
	if (Path.IsEmpty())
	{
		Result.AddError(TEXT("path"), TEXT("'path' (destination folder under /Game/) is required"));
	}
	else if (!Path.StartsWith(TEXT("/Game/"), ESearchCase::IgnoreCase) && !Path.Equals(TEXT("/Game"), ESearchCase::IgnoreCase))
	{
		Result.AddError(TEXT("path"), TEXT("'path' must be under /Game/"));
	}
	RequireText(Result, *Args, TEXT("parent"), TEXT("'parent' (material to inherit from) is required"));
	return Result;
}

// Checks the instance and then each entry of the list for a type, a name and a value. The three
// are tested apart, so {"type": "scalar"} as the first entry gets errors at "parameters[0].name"
// and "parameters[0].value".
FValidationResult FOrlixAIValidation::ValidateSetMaterialInstanceParameter(const FArgs& Args)
{
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	static const FArrayMessages ParametersMessages = {
		TEXT("'parameters' must be a non-empty array"), TEXT("'parameters' must be a non-empty array"), TEXT("'parameters' must be a non-empty array")};
	static const TSet<FString> Types = {TEXT("scalar"), TEXT("vector"), TEXT("texture"), TEXT("switch")};
	FValidationResult Result;
	RequireText(Result, *Args, TEXT("instance"), TEXT("'instance' is required and must be non-empty"));
	const FJsonValues* Parameters = ReadNonEmptyArray(Result, *Args, TEXT("parameters"), ParametersMessages);
	// Parameters is null when the list was absent, mistyped or empty; that fault is recorded
	// already, and the loop then does not run.
	for (int32 Index = 0; Parameters && Index < Parameters->Num(); ++Index)
	{
		const FString Path = ElementPath(TEXT("parameters"), Index);
		const TSharedPtr<FJsonObject> Parameter = AsObjectOrNull((*Parameters)[Index]);
		if (!Parameter.IsValid())
		{
			Result.AddError(Path, TEXT("must be an object"));
			continue;
		}
		// No separate test for a missing type is needed: an absent one reads as empty text, which
		// is not among the words.
		if (!Types.Contains(ReadText(*Parameter, TEXT("type"))))
		{
			Result.AddError(Path + TEXT(".type"), TEXT("'type' must be scalar, vector, texture, or switch"));
		}
		if (!HasText(*Parameter, TEXT("name")))
		{
			Result.AddError(Path + TEXT(".name"), TEXT("'name' is required"));
		}
		// Only presence is tested. What form the value must have depends on the type, and that is
		// not compared here.
		if (!Parameter->HasField(TEXT("value")))
		{
			Result.AddError(Path + TEXT(".value"), TEXT("'value' is required"));
		}
	}
	return Result;
}

FValidationResult FOrlixAIValidation::ValidateManageMaterial(const FArgs& Args)
{
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	FValidationResult Result;
	RequireText(Result, *Args, TEXT("material"), TEXT("'material' is required and must be non-empty"));
	// Counts fields that are present, whatever they hold, so "two_sided": false is a setting like
	// any other. The values of the settings are not compared with any list here.
	const bool bAnySetting = Args->HasField(TEXT("blend_mode")) || Args->HasField(TEXT("shading_model"))
		|| Args->HasField(TEXT("domain")) || Args->HasField(TEXT("two_sided"));
	if (!bAnySetting)
	{
		// The fault belongs to the call as a whole, so it is reported under "arguments", as for
		// null arguments.
		Result.AddError(TEXT("arguments"), TEXT("provide at least one setting: blend_mode, shading_model, domain, or two_sided"));
	}
	return Result;
}

// ---------------------------------------------------------------------------------------------------------
// Widgets

FValidationResult FOrlixAIValidation::ValidateReadWidget(const FArgs& Args)
{
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	// Applies only to a mode that was given; leaving it out is no fault.
	static const TSet<FString> Modes = {TEXT("tree"), TEXT("overview")};
	FValidationResult Result;
	RequireText(Result, *Args, TEXT("widget"), TEXT("'widget' is required and must be non-empty"));
	CheckWord(Result, *Args, TEXT("mode"), Modes, TEXT("'mode' must be 'tree' or 'overview'"));
	return Result;
}

// Checks the widget asset's text and each operation. A name an operation refers to is not looked
// up in the tree, so an operation may refer to a widget that an earlier one in the batch adds.
FValidationResult FOrlixAIValidation::ValidateEditWidget(const FArgs& Args)
{
	if (!Args.IsValid())
	{
		return NullArguments();
	}
	FValidationResult Result;
	RequireText(Result, *Args, TEXT("widget"), TEXT("'widget' is required and must be non-empty"));
	if (const FJsonValues* Operations = ReadNonEmptyArray(Result, *Args, TEXT("operations"), NonEmptyOperations))
	{
		ValidateOperations(Result, *Operations, &ValidateWidgetEditOperation);
	}
	return Result;
}

// The required fields of each widget action. Names are tested for being given, not for their form
// or for being free.
FValidationResult FOrlixAIValidation::ValidateWidgetEditOperation(const FArgs& Operation, int32 Index)
{
	// Serves both property actions, whose needs are alike: the widget's name and an object of
	// properties. ForAction puts the caller's action in the message. An object without entries
	// passes, while a list or a text in its place is refused.
	static const FActionChecks Properties = [](FOperationChecker& Check) {
		Check.RequireText(TEXT("name"), Check.ForAction(TEXT("'name' is required for {0}")));
		Check.RequireObject(TEXT("properties"), Check.ForAction(TEXT("'properties' object is required for {0}")));
	};
	static const FOperationRules Rules = {
		TEXT("operation must be an object"),
		TEXT("unknown action '{0}' (expected add_widget, remove_widget, reparent_widget, set_slot_property, set_widget_property, rename_widget, replace_widget)"),
		false,
		{
			{TEXT("add_widget"), [](FOperationChecker& Check) {
				// Only the class is needed; a name or a parent for the new widget is not demanded
				// here.
				Check.RequireText(TEXT("class"), TEXT("'class' is required for add_widget"));
			}},
			{TEXT("remove_widget"), [](FOperationChecker& Check) {
				Check.RequireText(TEXT("name"), TEXT("'name' is required for remove_widget"));
			}},
			{TEXT("reparent_widget"), [](FOperationChecker& Check) {
				Check.RequireText(TEXT("name"), TEXT("'name' is required for reparent_widget"));
				// Must hold text, unlike 'new_parent' of reparent_component, where an empty value
				// passes the check.
				Check.RequireText(TEXT("new_parent"), TEXT("'new_parent' is required for reparent_widget"));
			}},
			{TEXT("set_slot_property"), Properties},
			{TEXT("set_widget_property"), Properties},
			{TEXT("rename_widget"), [](FOperationChecker& Check) {
				Check.RequireText(TEXT("name"), TEXT("'name' is required for rename_widget"));
				Check.RequireText(TEXT("new_name"), TEXT("'new_name' is required for rename_widget"));
			}},
			{TEXT("replace_widget"), [](FOperationChecker& Check) {
				Check.RequireText(TEXT("name"), TEXT("'name' is required for replace_widget"));
				// The name says which widget goes and the class what takes its place, so neither
				// can stand in for the other.
				Check.RequireText(TEXT("class"), TEXT("'class' is required for replace_widget"));
			}},
		}};
	return ValidateOperation(Rules, Operation, Index);
}
