// Reads the engine catalogue: the native classes, structures, enumerations and Blueprint-callable
// functions of the simulated engine that have no C++ of their own here (see Platform/Config/EngineCatalogue.txt
// for the format). A catalogue class may also name a C++ class to add properties, functions and metadata.

#include "CoreUObjectPrivate.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Templates/Casts.h"
#include "UObject/CoreRedirects.h"
#include "UObject/EnumProperty.h"
#include "UObject/Package.h"
#include "UObject/UObjectHash.h"
#include "UObject/UnrealType.h"

using namespace UE::CoreUObject::Private;

namespace
{
	// One word of a Flags= list and the bits it sets. The value is 64 bits wide so that one parser
	// serves class, structure, property and function flags; each caller casts the result back to
	// its own flag type.
	struct FNamedFlag
	{
		const TCHAR* Name;
		uint64 Value;
	};

	// Words for the Flags= attribute of a Class line. A word that is missing here is reported as
	// an unknown flag, so a flag has to be listed before the catalogue can use it.
	const FNamedFlag ClassFlagNames[] = {
		{TEXT("Abstract"), CLASS_Abstract},
		{TEXT("Deprecated"), CLASS_Deprecated},
		{TEXT("Hidden"), CLASS_Hidden},
		{TEXT("HideDropDown"), CLASS_HideDropDown},
		{TEXT("NewerVersionExists"), CLASS_NewerVersionExists},
		{TEXT("Interface"), CLASS_Interface},
		{TEXT("Const"), CLASS_Const},
		{TEXT("Transient"), CLASS_Transient},
		{TEXT("Config"), CLASS_Config},
		{TEXT("NotPlaceable"), CLASS_NotPlaceable},
		{TEXT("DefaultToInstanced"), CLASS_DefaultToInstanced},
		{TEXT("EditInlineNew"), CLASS_EditInlineNew},
		{TEXT("MinimalAPI"), CLASS_MinimalAPI},
	};

	// Words for Property lines and for parameters, since both go through MakeMemberProperty.
	// AddParameters already sets the parameter bits that follow from the Param, Out, Ref and
	// Return keywords, so a line only has to name extras such as ConstParm.
	const FNamedFlag PropertyFlagNames[] = {
		{TEXT("Edit"), CPF_Edit},
		{TEXT("BlueprintVisible"), CPF_BlueprintVisible},
		{TEXT("BlueprintReadOnly"), CPF_BlueprintReadOnly},
		{TEXT("BlueprintAssignable"), CPF_BlueprintAssignable},
		{TEXT("BlueprintCallable"), CPF_BlueprintCallable},
		{TEXT("Parm"), CPF_Parm},
		{TEXT("OutParm"), CPF_OutParm},
		{TEXT("ReturnParm"), CPF_ReturnParm},
		{TEXT("ReferenceParm"), CPF_ReferenceParm},
		{TEXT("ConstParm"), CPF_ConstParm},
		{TEXT("Transient"), CPF_Transient},
		{TEXT("Config"), CPF_Config},
		{TEXT("EditConst"), CPF_EditConst},
		{TEXT("DisableEditOnInstance"), CPF_DisableEditOnInstance},
		{TEXT("DisableEditOnTemplate"), CPF_DisableEditOnTemplate},
		{TEXT("Net"), CPF_Net},
		{TEXT("RepNotify"), CPF_RepNotify},
		{TEXT("Deprecated"), CPF_Deprecated},
		{TEXT("AdvancedDisplay"), CPF_AdvancedDisplay},
		{TEXT("SimpleDisplay"), CPF_SimpleDisplay},
		{TEXT("ExposeOnSpawn"), CPF_ExposeOnSpawn},
		{TEXT("SaveGame"), CPF_SaveGame},
		{TEXT("InstancedReference"), CPF_InstancedReference},
		{TEXT("ExportObject"), CPF_ExportObject},
		{TEXT("Interp"), CPF_Interp},
		{TEXT("NoClear"), CPF_NoClear},
		{TEXT("Protected"), CPF_Protected},
		{TEXT("UObjectWrapper"), CPF_UObjectWrapper},
	};

	// Words for Function lines. FUNC_Native is not among them because AddFunction sets it on each
	// function it makes, and delegate signatures get their flags from their kind instead of a
	// list.
	const FNamedFlag FunctionFlagNames[] = {
		{TEXT("Final"), FUNC_Final},
		{TEXT("Static"), FUNC_Static},
		{TEXT("Public"), FUNC_Public},
		{TEXT("Private"), FUNC_Private},
		{TEXT("Protected"), FUNC_Protected},
		{TEXT("BlueprintCallable"), FUNC_BlueprintCallable},
		{TEXT("BlueprintPure"), FUNC_BlueprintPure},
		{TEXT("BlueprintEvent"), FUNC_BlueprintEvent},
		{TEXT("Event"), FUNC_Event},
		{TEXT("Const"), FUNC_Const},
		{TEXT("Net"), FUNC_Net},
		{TEXT("NetMulticast"), FUNC_NetMulticast},
		{TEXT("NetServer"), FUNC_NetServer},
		{TEXT("NetClient"), FUNC_NetClient},
		{TEXT("NetReliable"), FUNC_NetReliable},
		{TEXT("Exec"), FUNC_Exec},
		{TEXT("BlueprintAuthorityOnly"), FUNC_BlueprintAuthorityOnly},
		{TEXT("BlueprintCosmetic"), FUNC_BlueprintCosmetic},
		{TEXT("HasDefaults"), FUNC_HasDefaults},
		{TEXT("EditorOnly"), FUNC_EditorOnly},
	};

	/** An immutable structure (a vector, a box) is atomic too: it is written whole. */
	const FNamedFlag StructFlagNames[] = {
		{TEXT("Atomic"), STRUCT_Atomic},
		{TEXT("Immutable"), STRUCT_Immutable | STRUCT_Atomic},
	};

	// Adds the bits of a comma-separated list to OutFlags without clearing it, so bits the caller
	// put there stay. A list without words succeeds and adds nothing. On an unknown word the bits
	// of the words before it have already been added, so a caller that wants all or nothing must
	// drop the result, as AddFunction and MakeMemberProperty do.
	template <size_t N>
	bool ParseFlagList(const FString& Text, const FNamedFlag (&Names)[N], uint64& OutFlags, FString& OutError)
	{
		TArray<FString> Words;
		Text.ParseIntoArray(Words, TEXT(","));
		for (const FString& Word : Words)
		{
			const FNamedFlag* Found = nullptr;
			for (const FNamedFlag& Named : Names)
			{
				// Letter case and surrounding spaces do not matter: Flags="Edit, net" sets
				// CPF_Edit and CPF_Net. Such a list needs its quotes, because an unquoted value
				// ends at the first space.
				if (Word.TrimStartAndEnd().Equals(Named.Name, ESearchCase::IgnoreCase))
				{
					Found = &Named;
				}
			}
			if (!Found)
			{
				OutError = FString::Printf(TEXT("unknown flag '%s'"), *Word);
				return false;
			}
			OutFlags |= Found->Value;
		}
		return true;
	}

	/** One item of the catalogue: a type, a member of a type, or a parameter of a function. */
	struct FItem
	{
		FString Keyword;
		// The bare words after the keyword, in order. "Class Pawn : Actor" gives "Pawn", ":" and
		// "Actor", so the colon must stand alone between spaces for ResolveSuper to find it.
		TArray<FString> Words;
		// The Key=Value parts of the item's own line. A key given twice on one line keeps the
		// later value.
		TMap<FString, FString> Attributes;
		// Filled from the Meta lines that follow the item, not from its own line. Being a list, it
		// keeps their order and any repeated key.
		TArray<TPair<FString, FString>> Meta;
		TArray<FItem> Members;
		// Counted from one, for error messages.
		int32 Line = 0;
	};

	/**
	 * Which parameters a function's "AdvancedDisplay" metadata marks as advanced, as the header tool marks them: a
	 * number leaves that many leading parameters unmarked and marks the rest, a list marks the parameters it names
	 * (in any letter case). The return value is never asked about.
	 */
	class FAdvancedDisplayParams
	{
	public:
		explicit FAdvancedDisplayParams(const FString& MetaData)
		{
			MetaData.ParseIntoArray(Names, TEXT(","));
			for (FString& Name : Names)
			{
				Name.TrimStartAndEndInline();
			}
			// Only a single numeric entry switches to counting. "2" is a count, while "Count,
			// Radius" is a list of two names.
			bUseNumber = Names.Num() == 1 && Names[0].IsNumeric();
			NumberLeaveUnmarked = bUseNumber ? FCString::Atoi(*Names[0]) : -1;
		}

		/** Asked once for each parameter, in order. */
		bool ShouldMark(const FString& ParamName)
		{
			if (bUseNumber)
			{
				// With a count of 2 the first two calls return false and raise AlreadyLeft to 2;
				// the third and later calls return true. The answer depends on how often this was
				// called before, so asking twice for one parameter would shift the marks.
				return NumberLeaveUnmarked > 0 && AlreadyLeft++ >= NumberLeaveUnmarked;
			}
			return Names.ContainsByPredicate([&ParamName](const FString& Name) { return Name.Equals(ParamName, ESearchCase::IgnoreCase); });
		}

	private:
		TArray<FString> Names;
		bool bUseNumber = false;
		int32 NumberLeaveUnmarked = -1;
		int32 AlreadyLeft = 0;
	};

	/** Splits a line into words and Key=Value attributes; "Default=" (and a Default line's Name=) takes the rest of the line as it is. */
	bool TokenizeLine(const FString& Line, FItem& Out, FString& OutError)
	{
		const TCHAR* Cursor = *Line;
		// For "Property Health float Flags=Edit,Net Default=100" the keyword is "Property", the
		// words are "Health" and "float", and the attributes are Flags "Edit,Net" and Default
		// "100". Each pass reads one word or one attribute and leaves the cursor just behind it.
		while (*(Cursor = SkipWhitespace(Cursor)))
		{
			const TCHAR* Start = Cursor;
			while (*Cursor && !FChar::IsWhitespace(*Cursor) && *Cursor != '=')
			{
				++Cursor;
			}
			const FString Word(static_cast<int32>(Cursor - Start), Start);
			if (*Cursor != '=')
			{
				// The first word without '=' becomes the keyword, and later ones become positional
				// words.
				if (Out.Keyword.IsEmpty())
				{
					Out.Keyword = Word;
				}
				else
				{
					Out.Words.Add(Word);
				}
				continue;
			}
			++Cursor;
			FString Value;
			// Default values may hold spaces, quotes and further '=' signs, as in Default=(X=1,
			// Y=2), so nothing after the sign is split. An attribute written behind Default= would
			// become part of its value; Flags= and the like have to come before it.
			if (Word == TEXT("Default") || Out.Keyword == TEXT("Default"))
			{
				Value = FString(Cursor).TrimStartAndEnd();
				Out.Attributes.Add(Word, Value);
				return true;
			}
			if (*Cursor == '"')
			{
				// The cursor comes back behind the closing quote, or null when there is none.
				Cursor = ReadQuotedString(Cursor, Value);
				if (!Cursor)
				{
					OutError = TEXT("unterminated quoted value");
					return false;
				}
			}
			else
			{
				const TCHAR* ValueStart = Cursor;
				while (*Cursor && !FChar::IsWhitespace(*Cursor))
				{
					++Cursor;
				}
				Value = FString(static_cast<int32>(Cursor - ValueStart), ValueStart);
			}
			Out.Attributes.Add(Word, Value);
		}
		return true;
	}

	// Each of these keywords opens a block that needs its own End, including a Function or
	// Delegate without parameters. Other keywords take a single line.
	bool IsBlockKeyword(const FString& Keyword)
	{
		return Keyword == TEXT("Class") || Keyword == TEXT("Struct") || Keyword == TEXT("Enum") || Keyword == TEXT("Function") || Keyword == TEXT("Delegate");
	}

	/** Builds the item tree; returns the top-level items (Package lines and type blocks). */
	bool ParseCatalogue(const FString& Text, TArray<FItem>& OutItems, FString& OutError, int32& OutLine)
	{
		TArray<FString> Lines;
		// Empty lines are kept so that Index + 1 is the real line number in messages.
		Text.ParseIntoArray(Lines, TEXT("\n"), false);
		TArray<FItem*> Stack;
		for (int32 Index = 0; Index < Lines.Num(); ++Index)
		{
			OutLine = Index + 1;
			FString Line = Lines[Index];
			int32 Hash;
			// Cuts a comment off at the first '#', unless a double quote comes before it:
			// ToolTip="Item #1" stays whole. For the same reason a comment cannot follow a quoted
			// value on its line.
			if (Line.FindChar('#', Hash) && !Line.Left(Hash).Contains(TEXT("\"")))
			{
				Line.LeftInline(Hash);
			}
			Line.TrimStartAndEndInline();
			if (Line.IsEmpty())
			{
				continue;
			}
			FItem Item;
			Item.Line = OutLine;
			if (!TokenizeLine(Line, Item, OutError))
			{
				return false;
			}
			if (Item.Keyword == TEXT("End"))
			{
				if (Stack.IsEmpty())
				{
					OutError = TEXT("End without a block");
					return false;
				}
				Stack.Pop();
				continue;
			}
			if (Item.Keyword == TEXT("Meta"))
			{
				if (Stack.IsEmpty())
				{
					OutError = TEXT("Meta outside a block");
					return false;
				}
				// Meta describes the item above it: the block's head or the block's last member.
				FItem& Target = Stack.Last()->Members.IsEmpty() ? *Stack.Last() : Stack.Last()->Members.Last();
				// A bare word in a Meta line, such as BlueprintType, is a key without a value.
				// After a nested block's End the target is that nested block, since it is then the
				// last member of the enclosing one.
				for (const FString& Word : Item.Words)
				{
					Target.Meta.Add({Word, FString()});
				}
				for (const TPair<FString, FString>& Attribute : Item.Attributes)
				{
					Target.Meta.Add({Attribute.Key, Attribute.Value});
				}
				continue;
			}
			// An item joins the innermost open block, or the top level when no block is open.
			TArray<FItem>& Siblings = Stack.IsEmpty() ? OutItems : Stack.Last()->Members;
			FItem& Added = Siblings.Add_GetRef(MoveTemp(Item));
			if (IsBlockKeyword(Added.Keyword))
			{
				// The stack keeps pointers into the Members arrays. They stay valid because an
				// array only grows while none of its elements is open: a new item always goes into
				// the innermost open block, and a sibling can be added only after End has popped
				// the previous one.
				Stack.Add(&Added);
			}
		}
		if (!Stack.IsEmpty())
		{
			// Reports the line where the innermost unclosed block starts, as the end of the text
			// would say little.
			OutLine = Stack.Last()->Line;
			OutError = TEXT("block without End");
			return false;
		}
		return true;
	}

	// Turns parsed items into reflected types in passes: declare each type, resolve supers, fill
	// in the signatures of class delegates, add members, then link. Types carries the declared
	// types from one pass to the next. Errors are logged and the work goes on, so a bad line costs
	// its own item and not the rest of the catalogue. Each builder is meant for one Build call,
	// since Types and ClassDelegates are not cleared.
	class FCatalogueBuilder
	{
	public:
		explicit FCatalogueBuilder(const FString& InFilename) : Filename(InFilename) {}

		void Build(const TArray<FItem>& Items)
		{
			// Declare every type first: members may name types that come later in the file.
			FString Package = TEXT("/Script/Engine");
			for (const FItem& Item : Items)
			{
				if (Item.Keyword == TEXT("Package"))
				{
					// A Package line applies to the types after it until the next one. Without a
					// name it leaves the current package as it is.
					Package = Item.Words.IsEmpty() ? Package : Item.Words[0];
					continue;
				}
				if (Item.Keyword == TEXT("Redirect"))
				{
					AddRedirect(Item);
					continue;
				}
				Declare(Item, Package);
			}
			// Supers wait until all types are declared, so a class may derive from one that comes
			// later in the file.
			for (FDeclared& Declared : Types)
			{
				ResolveSuper(Declared);
			}
			for (const TPair<const FItem*, UDelegateFunction*>& Delegate : ClassDelegates)
			{
				// Signatures inside classes are not in Types, so AddMembers never fills them in;
				// this pass does. Their package is read back from the outermost object because
				// ClassDelegates does not store it.
				AddDelegateSignature(Delegate.Value, *Delegate.Key, Delegate.Value->GetOutermost()->GetName());
			}
			for (FDeclared& Declared : Types)
			{
				AddMembers(Declared);
			}
			LinkAll();
		}

	private:
		struct FDeclared
		{
			// Points into the array given to Build, which therefore must stay alive and unchanged
			// until Build returns.
			const FItem* Item = nullptr;
			FString Package;
			UField* Type = nullptr;
			// False when the type already existed, either from C++ or from an earlier block. Such
			// a type keeps its super, and a structure of that kind takes no properties.
			bool bNewType = false;
		};

		void Error(int32 Line, const FString& Message) const
		{
			UE_LOG(LogClass, Error, TEXT("%s(%d): %s"), *Filename, Line, *Message);
		}

		/** "Redirect Class|Struct|Enum OldPath NewPath": a type the engine moved or renamed. */
		void AddRedirect(const FItem& Item)
		{
			static const TPair<const TCHAR*, ECoreRedirectFlags> Kinds[] = {
				{TEXT("Class"), ECoreRedirectFlags::Type_Class}, {TEXT("Struct"), ECoreRedirectFlags::Type_Struct}, {TEXT("Enum"), ECoreRedirectFlags::Type_Enum}};
			const TPair<const TCHAR*, ECoreRedirectFlags>* Kind = nullptr;
			for (const TPair<const TCHAR*, ECoreRedirectFlags>& Each : Kinds)
			{
				// Keeps an earlier match while the loop runs on. Any word count other than three
				// leaves Kind null and ends in the error below.
				Kind = Item.Words.Num() == 3 && Item.Words[0] == Each.Key ? &Each : Kind;
			}
			if (!Kind)
			{
				Error(Item.Line, TEXT("a redirect is Class, Struct or Enum with its old and new paths"));
				return;
			}
			const FCoreRedirect Redirect(Kind->Value, Item.Words[1], Item.Words[2]);
			FCoreRedirects::AddRedirectList(TArrayView<const FCoreRedirect>(&Redirect, 1), Filename);
		}

		UPackage* ScriptPackage(const FString& Name)
		{
			UPackage* Package = CreatePackage(*Name);
			// This flag is what IsScriptPackageLoaded looks for, so a package made here counts as
			// loaded for sections read later.
			Package->SetPackageFlags(PKG_CompiledIn);
			return Package;
		}

		void Declare(const FItem& Item, const FString& Package)
		{
			if (Item.Words.IsEmpty())
			{
				Error(Item.Line, TEXT("a type needs a name"));
				return;
			}
			// Maps the keyword to the class of the type object. Anything else at the top level,
			// such as a stray Property or Function, gives null and is reported.
			UClass* TypeClass = Item.Keyword == TEXT("Class") ? UClass::StaticClass()
				: Item.Keyword == TEXT("Struct")            ? UScriptStruct::StaticClass()
				: Item.Keyword == TEXT("Enum")              ? UEnum::StaticClass()
				: Item.Keyword == TEXT("Delegate")          ? DelegateSignatureClass(Item)
															: nullptr;
			if (!TypeClass)
			{
				Error(Item.Line, FString::Printf(TEXT("unknown keyword '%s'"), *Item.Keyword));
				return;
			}
			UPackage* Outer = ScriptPackage(Package);
			// A delegate's object carries the suffix while the catalogue writes the plain name.
			// FindDelegateSignature and NeedsWaitingType add the same suffix when they look one
			// up.
			const FName Name(*(Item.Keyword == TEXT("Delegate") ? Item.Words[0] + HEADER_GENERATED_DELEGATE_SIGNATURE_SUFFIX : Item.Words[0]));
			FDeclared Declared{&Item, Package, nullptr, false};
			// An existing type is extended and not replaced. This lets the catalogue add to a C++
			// class, and lets a class whose members were held back be completed by a second block
			// of the same name.
			if (UObject* Existing = FindObjectByOuterAndName(Outer, Name))
			{
				if (!Existing->IsA(TypeClass))
				{
					Error(Item.Line, FString::Printf(TEXT("%s.%s already exists as another kind of type"), *Package, *Item.Words[0]));
					return;
				}
				Declared.Type = static_cast<UField*>(Existing);
			}
			else
			{
				// RF_MarkAsRootSet makes the type a root for CollectGarbage, so it survives even
				// when no object uses it.
				Declared.Type = NewObject<UField>(Outer, TypeClass, Name, RF_Public | RF_Standalone | RF_Transient | RF_MarkAsNative | RF_MarkAsRootSet);
				Declared.bNewType = true;
			}
			for (const TPair<FString, FString>& Meta : Item.Meta)
			{
				Declared.Type->SetMetaData(FName(*Meta.Key), Meta.Value);
			}
			Types.Add(Declared);
			// Runs during declaration, so that class delegates exist before any property of any
			// class is made.
			if (UClass* Class = Cast<UClass>(Declared.Type))
			{
				DeclareClassDelegates(Class, Item);
			}
		}

		/**
		 * A delegate type declared inside a class: its signature function is a member of the class
		 * ("/Script/UMG.ComboBoxString:OnOpeningEvent__DelegateSignature") and found among the class's functions.
		 */
		void DeclareClassDelegates(UClass* Class, const FItem& Item)
		{
			for (const FItem& Member : Item.Members)
			{
				if (Member.Keyword != TEXT("Delegate"))
				{
					continue;
				}
				if (Member.Words.IsEmpty())
				{
					Error(Member.Line, TEXT("a delegate needs a name"));
					continue;
				}
				const FName Name(*(Member.Words[0] + HEADER_GENERATED_DELEGATE_SIGNATURE_SUFFIX));
				if (FindObjectByOuterAndName(Class, Name))
				{
					Error(Member.Line, FString::Printf(TEXT("%s already declares %s"), *Class->GetName(), *Name.ToString()));
					continue;
				}
				// Not put in the root set, unlike the types made in Declare: it stays alive only
				// as long as something reachable, such as its class, refers to it.
				UDelegateFunction* Signature = NewObject<UDelegateFunction>(Class, DelegateSignatureClass(Member), Name, RF_Public | RF_Transient | RF_MarkAsNative);
				for (const TPair<FString, FString>& Meta : Member.Meta)
				{
					Signature->SetMetaData(FName(*Meta.Key), Meta.Value);
				}
				Class->AddChildField(Signature);
				Class->AddFunctionToFunctionMap(Signature, Name);
				// Parameters are added later, from this list, because they may name types that are
				// not declared yet.
				ClassDelegates.Add({&Member, Signature});
			}
		}

		/** A delegate block declares its signature function: "Delegate Name Single|Multicast|Sparse". */
		static UClass* DelegateSignatureClass(const FItem& Item)
		{
			// Only "Sparse" selects the derived class. A missing or unknown kind gives a plain
			// signature here and is reported once AddDelegateSignature reads it.
			return Item.Words.IsValidIndex(1) && Item.Words[1] == TEXT("Sparse") ? USparseDelegateFunction::StaticClass() : UDelegateFunction::StaticClass();
		}

		template <typename T>
		T* FindType(const FString& Name, const FString& CurrentPackage) const
		{
			// A name that starts with '/' is a full path and is looked up exactly, with no
			// fallback to other packages.
			if (Name.StartsWith(TEXT("/")))
			{
				return static_cast<T*>(StaticFindObject(T::StaticClass(), nullptr, *Name));
			}
			// The order decides between types of the same name: the current package wins, then
			// CoreUObject, then Engine. Only after these does the first match in any package
			// count, so an ambiguous name should be written as a full path.
			for (const FString& Package : {CurrentPackage, FString(TEXT("/Script/CoreUObject")), FString(TEXT("/Script/Engine"))})
			{
				if (UObject* Found = StaticFindObject(T::StaticClass(), nullptr, *(Package + TEXT(".") + Name)))
				{
					// The cast is sound because the search was limited to T's class.
					return static_cast<T*>(Found);
				}
			}
			return static_cast<T*>(StaticFindFirstObject(T::StaticClass(), *Name));
		}

		void ResolveSuper(FDeclared& Declared)
		{
			const FItem& Item = *Declared.Item;
			if (Item.Keyword == TEXT("Enum") || Item.Keyword == TEXT("Delegate"))
			{
				return;
			}
			const int32 Colon = Item.Words.IndexOfByKey(FString(TEXT(":")));
			// In "Class Pawn : Actor" the colon is word 1, so the super is word 2. Without a
			// colon, or with nothing behind it, the name stays empty.
			const FString SuperName = Colon != INDEX_NONE && Item.Words.IsValidIndex(Colon + 1) ? Item.Words[Colon + 1] : FString();
			UStruct* Struct = static_cast<UStruct*>(Declared.Type);
			if (Item.Keyword == TEXT("Class"))
			{
				UClass* Class = static_cast<UClass*>(Struct);
				UClass* Super = SuperName.IsEmpty() ? nullptr : FindType<UClass>(SuperName, Declared.Package);
				if (!SuperName.IsEmpty() && !Super)
				{
					Error(Item.Line, FString::Printf(TEXT("unknown super class '%s'"), *SuperName));
				}
				if (Declared.bNewType)
				{
					Class->ClassFlags |= CLASS_Native;
					// A new class always gets a super: UObject when none is named or when the
					// named one is unknown.
					Class->SetSuperStruct(Super ? Super : UObject::StaticClass());
				}
				else if (Super && Class->GetSuperClass() != Super)
				{
					// The super of a class that already exists is only compared, never changed.
					Error(Item.Line, FString::Printf(TEXT("%s derives from %s in C++, not from %s"), *Class->GetName(), *GetNameSafe(Class->GetSuperClass()), *SuperName));
				}
				uint64 Flags = 0;
				FString FlagError;
				if (!ParseFlagList(Item.Attributes.FindRef(TEXT("Flags")), ClassFlagNames, Flags, FlagError))
				{
					Error(Item.Line, FlagError);
				}
				// Flags are added to those the class has, so a catalogue line can set a flag on a
				// C++ class but not take one away. After an unknown word, the flags read before it
				// still apply.
				Class->ClassFlags |= static_cast<EClassFlags>(Flags);
				return;
			}
			uint64 Flags = 0;
			FString FlagError;
			if (!ParseFlagList(Item.Attributes.FindRef(TEXT("Flags")), StructFlagNames, Flags, FlagError))
			{
				Error(Item.Line, FlagError);
			}
			static_cast<UScriptStruct*>(Struct)->StructFlags |= static_cast<EStructFlags>(Flags);
			if (!SuperName.IsEmpty())
			{
				UScriptStruct* Super = FindType<UScriptStruct>(SuperName, Declared.Package);
				if (!Super)
				{
					Error(Item.Line, FString::Printf(TEXT("unknown super structure '%s'"), *SuperName));
				}
				else if (Declared.bNewType)
				{
					Struct->SetSuperStruct(Super);
				}
			}
		}

		/**
		 * A delegate type by name: one declared in the class that owns the property (or in its super classes) comes
		 * before one of the package, as C++ name lookup inside a class finds it.
		 */
		UDelegateFunction* FindDelegateSignature(FFieldVariant Owner, const FString& Name, const FString& Package) const
		{
			const FName SignatureName(*(Name + HEADER_GENERATED_DELEGATE_SIGNATURE_SUFFIX));
			UObject* OwnerObject = Owner.ToUObject();
			const UClass* Class = Cast<UClass>(OwnerObject);
			// A parameter's owner is its function, so the search starts at the class around that
			// function. The signature of a package-level delegate has a package as its outer,
			// which leaves Class null and goes straight to the package lookup.
			if (!Class && OwnerObject && OwnerObject->IsA<UFunction>())
			{
				Class = Cast<UClass>(OwnerObject->GetOuter());
			}
			// Walks from the class up through its supers, so a delegate declared in a derived
			// class hides one of the same name in a base class.
			for (; Class; Class = Class->GetSuperClass())
			{
				if (UDelegateFunction* Found = Cast<UDelegateFunction>(FindObjectByOuterAndName(const_cast<UClass*>(Class), SignatureName)))
				{
					return Found;
				}
			}
			return FindType<UDelegateFunction>(Name + HEADER_GENERATED_DELEGATE_SIGNATURE_SUFFIX, Package);
		}

		/** Makes a property from a catalogue type ("int", "object:Actor", "array<struct:Vector>", ...). */
		FProperty* MakeProperty(FFieldVariant Owner, FName Name, const FString& Type, const FString& Package, EPropertyFlags Flags, FString& OutError)
		{
			// Strips the container word and its brackets. For "array<struct:Vector>" the prefix
			// has 6 characters and the whole text 20, so the 13 characters from position 6 are
			// taken: "struct:Vector". The closing '>' must be the last character, which lets
			// containers nest.
			auto ContainerArguments = [&Type](const TCHAR* Word, FString& OutInner) {
				const FString Prefix = FString(Word) + TEXT("<");
				if (Type.StartsWith(Prefix, ESearchCase::CaseSensitive) && Type.EndsWith(TEXT(">")))
				{
					OutInner = Type.Mid(Prefix.Len(), Type.Len() - Prefix.Len() - 1);
					return true;
				}
				return false;
			};
			FString Inner;
			if (ContainerArguments(TEXT("array"), Inner))
			{
				// The element has no owner yet because the container is only made once the element
				// has succeeded. Of the line's flags the element receives just the wrapper mark;
				// Edit, Net and the others belong to the container.
				FProperty* Element = MakeProperty(nullptr, Name, Inner, Package, Flags & CPF_UObjectWrapper, OutError);
				if (!Element)
				{
					return nullptr;
				}
				// The mark also travels upwards: in array<softobject:Texture2D> the element sets
				// it by itself, and the array copies it without any Flags= on the line.
				FArrayProperty* Array = new FArrayProperty(Owner, Name, RF_Public, 0, Flags | (Element->PropertyFlags & CPF_UObjectWrapper));
				Array->AddCppProperty(Element);
				return Array;
			}
			if (ContainerArguments(TEXT("set"), Inner))
			{
				FProperty* Element = MakeProperty(nullptr, Name, Inner, Package, Flags & CPF_UObjectWrapper, OutError);
				if (!Element)
				{
					return nullptr;
				}
				FSetProperty* Set = new FSetProperty(Owner, Name, RF_Public, 0, Flags | (Element->PropertyFlags & CPF_UObjectWrapper), nullptr);
				Set->AddCppProperty(Element);
				return Set;
			}
			if (ContainerArguments(TEXT("map"), Inner))
			{
				int32 Comma;
				// The first comma divides key from value, so a key type cannot contain one. There
				// must be no space behind it either, because TokenizeLine would end the word
				// there.
				if (!Inner.FindChar(',', Comma))
				{
					OutError = FString::Printf(TEXT("map needs a key and a value type: %s"), *Type);
					return nullptr;
				}
				// The key gets a name of its own, "Scores_Key" for a map named Scores, while the
				// value shares the map's name.
				FProperty* Key = MakeProperty(nullptr, FName(Name.ToString() + TEXT("_Key")), Inner.Left(Comma), Package, CPF_None, OutError);
				// A map line's wrapper mark is its value's, as the header tool copies the value's mark onto the map.
				FProperty* Value = Key ? MakeProperty(nullptr, Name, Inner.RightChop(Comma + 1), Package, Flags & CPF_UObjectWrapper, OutError) : nullptr;
				if (!Value)
				{
					// No map has taken over the key yet, so it is freed here. When making the key
					// itself failed, this deletes null, which does nothing.
					delete Key;
					return nullptr;
				}
				FMapProperty* Map = new FMapProperty(Owner, Name, RF_Public, 0, Flags | (Value->PropertyFlags & CPF_UObjectWrapper), nullptr);
				Map->AddCppProperty(Key);
				Map->AddCppProperty(Value);
				return Map;
			}

			int32 Colon;
			// For "object:Actor" the kind is "object" and the target "Actor". Without a colon the
			// whole text is the kind, and FindChar leaves INDEX_NONE in Colon, which the next line
			// relies on.
			const FString Kind = Type.FindChar(':', Colon) ? Type.Left(Colon) : Type;
			const FString Target = Colon != INDEX_NONE ? Type.RightChop(Colon + 1) : FString();
			if (Kind == TEXT("bool")) return new FBoolProperty(Owner, Name, RF_Public, 0, Flags);
			if (Kind == TEXT("byte")) return new FByteProperty(Owner, Name, RF_Public, 0, Flags);
			if (Kind == TEXT("int")) return new FIntProperty(Owner, Name, RF_Public, 0, Flags);
			if (Kind == TEXT("int64")) return new FInt64Property(Owner, Name, RF_Public, 0, Flags);
			if (Kind == TEXT("uint32")) return new FUInt32Property(Owner, Name, RF_Public, 0, Flags);
			if (Kind == TEXT("float")) return new FFloatProperty(Owner, Name, RF_Public, 0, Flags);
			if (Kind == TEXT("double")) return new FDoubleProperty(Owner, Name, RF_Public, 0, Flags);
			if (Kind == TEXT("name")) return new FNameProperty(Owner, Name, RF_Public, 0, Flags);
			if (Kind == TEXT("string")) return new FStrProperty(Owner, Name, RF_Public, 0, Flags);
			if (Kind == TEXT("text")) return new FTextProperty(Owner, Name, RF_Public, 0, Flags);
			if (Kind == TEXT("struct") || Kind == TEXT("enum") || Kind == TEXT("enumclass"))
			{
				if (Kind == TEXT("struct"))
				{
					UScriptStruct* Struct = FindType<UScriptStruct>(Target, Package);
					if (Struct)
					{
						return new FStructProperty(Owner, Name, RF_Public, 0, Flags, Struct);
					}
				}
				else if (UEnum* Enum = FindType<UEnum>(Target, Package))
				{
					// "enum" becomes a byte property that knows its enumeration, while "enumclass"
					// becomes an enum property with a separate byte property for the stored
					// number.
					if (Kind == TEXT("enum"))
					{
						return new FByteProperty(Owner, Name, RF_Public, 0, Flags, Enum);
					}
					FEnumProperty* EnumProperty = new FEnumProperty(Owner, Name, RF_Public, 0, Flags, Enum);
					EnumProperty->AddCppProperty(new FByteProperty(EnumProperty, Name, RF_Public, 0, CPF_None));
					return EnumProperty;
				}
				OutError = FString::Printf(TEXT("unknown type '%s'"), *Target);
				return nullptr;
			}
			if (Kind == TEXT("delegate") || Kind == TEXT("multicastdelegate") || Kind == TEXT("sparsedelegate"))
			{
				UDelegateFunction* Signature = FindDelegateSignature(Owner, Target, Package);
				if (!Signature)
				{
					OutError = FString::Printf(TEXT("unknown delegate '%s'"), *Target);
					return nullptr;
				}
				if (Kind == TEXT("delegate")) return new FDelegateProperty(Owner, Name, RF_Public, 0, Flags, Signature);
				if (Kind == TEXT("multicastdelegate")) return new FMulticastInlineDelegateProperty(Owner, Name, RF_Public, 0, Flags, Signature);
				// Only "sparsedelegate" is left at this point.
				return new FMulticastSparseDelegateProperty(Owner, Name, RF_Public, 0, Flags, Signature);
			}
			// The header tool marks every wrapper type as one (TScriptInterface, TSubclassOf, the soft and weak pointers),
			// and the editor's pins follow the mark. A class whose meta class is not Object can only be a TSubclassOf;
			// a TObjectPtr member, or a UClass held by TObjectPtr or TSubclassOf<UObject>, says so in its Flags.
			if (Kind == TEXT("interface"))
			{
				UClass* Interface = FindType<UClass>(Target, Package);
				if (!Interface)
				{
					OutError = FString::Printf(TEXT("unknown interface '%s'"), *Target);
					return nullptr;
				}
				return new FInterfaceProperty(Owner, Name, RF_Public, 0, Flags | CPF_UObjectWrapper, Interface);
			}
			if (Kind == TEXT("object") || Kind == TEXT("class") || Kind == TEXT("softobject") || Kind == TEXT("softclass") || Kind == TEXT("weakobject"))
			{
				UClass* Class = FindType<UClass>(Target, Package);
				if (!Class)
				{
					OutError = FString::Printf(TEXT("unknown class '%s'"), *Target);
					return nullptr;
				}
				if (Kind == TEXT("object")) return new FObjectProperty(Owner, Name, RF_Public, 0, Flags, Class);
				if (Kind == TEXT("class")) return new FClassProperty(Owner, Name, RF_Public, 0, Class != UObject::StaticClass() ? Flags | CPF_UObjectWrapper : Flags, Class);
				if (Kind == TEXT("softobject")) return new FSoftObjectProperty(Owner, Name, RF_Public, 0, Flags | CPF_UObjectWrapper, Class);
				if (Kind == TEXT("softclass")) return new FSoftClassProperty(Owner, Name, RF_Public, 0, Flags | CPF_UObjectWrapper, Class);
				return new FWeakObjectProperty(Owner, Name, RF_Public, 0, Flags | CPF_UObjectWrapper, Class);
			}
			OutError = FString::Printf(TEXT("unknown type '%s'"), *Type);
			return nullptr;
		}

		// Makes a property from a member line but does not add it to the owner, which is left to
		// the caller. It returns null after logging the reason, so callers just skip the member.
		FProperty* MakeMemberProperty(UStruct* Owner, const FItem& Member, const FString& Package, EPropertyFlags ExtraFlags)
		{
			if (Member.Words.Num() < 2)
			{
				Error(Member.Line, TEXT("a property needs a name and a type"));
				return nullptr;
			}
			// Starts from the caller's bits, so the flags written on the line add to those that
			// AddParameters derives from the keyword.
			uint64 Flags = ExtraFlags;
			FString Problem;
			if (!ParseFlagList(Member.Attributes.FindRef(TEXT("Flags")), PropertyFlagNames, Flags, Problem))
			{
				Error(Member.Line, Problem);
				return nullptr;
			}
			FProperty* Property = MakeProperty(Owner, FName(*Member.Words[0]), Member.Words[1], Package, static_cast<EPropertyFlags>(Flags), Problem);
			if (!Property)
			{
				Error(Member.Line, Problem);
				return nullptr;
			}
			for (const TPair<FString, FString>& Meta : Member.Meta)
			{
				Property->SetMetaData(FName(*Meta.Key), Meta.Value);
			}
			return Property;
		}

		void AddMembers(FDeclared& Declared)
		{
			const FItem& Item = *Declared.Item;
			if (Item.Keyword == TEXT("Enum"))
			{
				AddEnumerators(static_cast<UEnum*>(Declared.Type), Item);
				return;
			}
			if (Item.Keyword == TEXT("Delegate"))
			{
				AddDelegateSignature(static_cast<UDelegateFunction*>(Declared.Type), Item, Declared.Package);
				return;
			}
			UStruct* Struct = static_cast<UStruct*>(Declared.Type);
			const bool bIsClass = Item.Keyword == TEXT("Class");
			for (const FItem& Member : Item.Members)
			{
				if (Member.Keyword == TEXT("Property"))
				{
					// Classes take properties whether new or existing, structures only when this
					// builder created them.
					if (!bIsClass && !Declared.bNewType)
					{
						Error(Member.Line, TEXT("a C++ structure takes no catalogue properties"));
						continue;
					}
					FProperty* Property = MakeMemberProperty(Struct, Member, Declared.Package, CPF_None);
					if (!Property)
					{
						continue;
					}
					if (bIsClass)
					{
						Property->SetScriptBlockOffset(0);
					}
					Struct->AddCppProperty(Property);
					if (const FString* Default = Member.Attributes.Find(TEXT("Default")))
					{
						// The default is kept as text under the property's name; nothing here
						// checks that it suits the property's type.
						TMap<FName, FString>& Defaults = bIsClass ? static_cast<UClass*>(Struct)->DefaultValueTexts : static_cast<UScriptStruct*>(Struct)->DefaultValueTexts;
						Defaults.Add(Property->GetFName(), *Default);
					}
				}
				else if (Member.Keyword == TEXT("Default") && bIsClass && !static_cast<UClass*>(Struct)->HasOwnNativeCode())
				{
					AddInheritedDefaults(static_cast<UClass*>(Struct), Member);
				}
				else if (Member.Keyword == TEXT("Function") && bIsClass)
				{
					AddFunction(static_cast<UClass*>(Struct), Member, Declared.Package);
				}
				else if (Member.Keyword == TEXT("Delegate") && bIsClass)
				{
					// Declared with the class, before any member refers to it.
				}
				else
				{
					// Also reached by a Default line in a class that has native code of its own,
					// because the branch for Default excludes such classes.
					Error(Member.Line, FString::Printf(TEXT("'%s' does not belong in a %s"), *Member.Keyword, *Item.Keyword));
				}
			}
		}

		/** A class without C++ sets its own defaults of properties its super class declares, as an engine class's constructor does. */
		void AddInheritedDefaults(UClass* Class, const FItem& Item)
		{
			if (Item.Attributes.IsEmpty())
			{
				Error(Item.Line, TEXT("a default needs Name=value"));
			}
			for (const TPair<FString, FString>& Default : Item.Attributes)
			{
				const UClass* SuperClass = Class->GetSuperClass();
				// The super's properties must exist by now. AddMembers runs in file order, so a
				// catalogue class that declares the property has to come before the class that
				// overrides its default.
				if (!SuperClass || !SuperClass->FindPropertyByName(FName(*Default.Key)))
				{
					Error(Item.Line, FString::Printf(TEXT("'%s' is no property of a super class"), *Default.Key));
					continue;
				}
				Class->DefaultValueTexts.Add(FName(*Default.Key), Default.Value);
			}
		}

		void AddFunction(UClass* Class, const FItem& Item, const FString& Package)
		{
			if (Item.Words.IsEmpty())
			{
				Error(Item.Line, TEXT("a function needs a name"));
				return;
			}
			// Each catalogue function is native, whatever its line says.
			uint64 Flags = FUNC_Native;
			FString Problem;
			if (!ParseFlagList(Item.Attributes.FindRef(TEXT("Flags")), FunctionFlagNames, Flags, Problem))
			{
				Error(Item.Line, Problem);
				// A bad flag drops the whole function, before any object has been made for it.
				return;
			}
			UFunction* Function = NewObject<UFunction>(Class, UFunction::StaticClass(), FName(*Item.Words[0]), RF_Public | RF_Transient | RF_MarkAsNative);
			// This is an assignment, so it must come before AddParameters, which adds
			// FUNC_HasDefaults to the same field.
			Function->FunctionFlags = static_cast<EFunctionFlags>(Flags);
			AddParameters(Function, Item, Package);
			// As the header tool does: a const Blueprint-callable function that gives something back is pure, unless its
			// declaration says "BlueprintPure=false".
			const bool bForcedImpure = Item.Attributes.FindRef(TEXT("BlueprintPure")) == TEXT("false");
			// Needs the parameters in place, since HasOutputs reads them. BlueprintCallable,Const
			// with a "Return float" line becomes pure; the same function without outputs does not.
			if (Function->HasAllFunctionFlags(FUNC_BlueprintCallable | FUNC_Const) && HasOutputs(Function) && !bForcedImpure)
			{
				Function->FunctionFlags |= FUNC_BlueprintPure;
			}
			Function->Link(false);
			Class->AddChildField(Function);
			Class->AddFunctionToFunctionMap(Function, Function->GetFName());
		}

		/** Whether the function gives a value back: a return value or an output parameter that is not a const reference. */
		static bool HasOutputs(const UFunction* Function)
		{
			// Stops at the first property that is no parameter, so parameters are expected to come
			// first.
			for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
			{
				// A Ref line with ConstParm is an input passed by reference and does not count,
				// while a plain Out or Ref does.
				if (It->HasAnyPropertyFlags(CPF_ReturnParm) || (It->HasAnyPropertyFlags(CPF_OutParm) && !It->HasAnyPropertyFlags(CPF_ConstParm)))
				{
					return true;
				}
			}
			return false;
		}

		/**
		 * The signature function of a delegate type. A sparse one names the class that owns the delegate and the
		 * delegate member: "Delegate Name Sparse Owner=Class Member=Name".
		 */
		void AddDelegateSignature(UDelegateFunction* Signature, const FItem& Item, const FString& Package)
		{
			const FString Kind = Item.Words.IsValidIndex(1) ? Item.Words[1] : FString();
			if (Kind != TEXT("Single") && Kind != TEXT("Multicast") && Kind != TEXT("Sparse"))
			{
				Error(Item.Line, FString::Printf(TEXT("a delegate is Single, Multicast or Sparse, not '%s'"), *Kind));
			}
			// Any kind other than Single is treated as multicast, including one just reported as
			// wrong. The flags are assigned before AddParameters so that FUNC_HasDefaults is not
			// lost.
			Signature->FunctionFlags = FUNC_Public | FUNC_Delegate | (Kind == TEXT("Single") ? FUNC_None : FUNC_MulticastDelegate);
			if (USparseDelegateFunction* Sparse = Cast<USparseDelegateFunction>(Signature))
			{
				Sparse->OwningClassName = FName(*Item.Attributes.FindRef(TEXT("Owner")));
				Sparse->DelegateName = FName(*Item.Attributes.FindRef(TEXT("Member")));
			}
			AddParameters(Signature, Item, Package);
			// Links after the parameters are in, since the function's layout comes from them.
			Signature->Link(false);
		}

		void AddParameters(UFunction* Function, const FItem& Item, const FString& Package)
		{
			for (const TPair<FString, FString>& Meta : Item.Meta)
			{
				Function->SetMetaData(FName(*Meta.Key), Meta.Value);
			}
			// Reads the metadata back from the function, so the loop above must have stored it
			// first.
			FAdvancedDisplayParams AdvancedDisplay(Function->GetMetaData(TEXT("AdvancedDisplay")));
			for (const FItem& Param : Item.Members)
			{
				// Param: an input; Out: an output; Ref: passed by reference; Return: the return value (type only).
				EPropertyFlags ParamFlags = CPF_Parm;
				// A copy, because the item is const and a Return line needs a name put in front of
				// its type: "float" becomes "ReturnValue", "float". MakeMemberProperty then finds
				// name and type in the usual places.
				FItem Named = Param;
				if (Param.Keyword == TEXT("Out"))
				{
					ParamFlags |= CPF_OutParm;
				}
				else if (Param.Keyword == TEXT("Ref"))
				{
					ParamFlags |= CPF_OutParm | CPF_ReferenceParm;
				}
				else if (Param.Keyword == TEXT("Return"))
				{
					ParamFlags |= CPF_OutParm | CPF_ReturnParm;
					Named.Words.Insert(TEXT("ReturnValue"), 0);
				}
				else if (Param.Keyword != TEXT("Param"))
				{
					Error(Param.Line, FString::Printf(TEXT("'%s' does not belong in a function"), *Param.Keyword));
					continue;
				}
				// Return is left out before ShouldMark is called, so it does not use up one of the
				// leading parameters counted there.
				if (Param.Keyword != TEXT("Return") && Named.Words.Num() > 0 && AdvancedDisplay.ShouldMark(Named.Words[0]))
				{
					ParamFlags |= CPF_AdvancedDisplay;
				}
				if (FProperty* Property = MakeMemberProperty(Function, Named, Package, ParamFlags))
				{
					Function->AddCppProperty(Property);
					if (const FString* Default = Param.Attributes.Find(TEXT("Default")))
					{
						// "Param Count int Default=5" is stored as metadata CPP_Default_Count with
						// the text "5". The value goes on the function and not on the parameter.
						Function->SetMetaData(FName(*(TEXT("CPP_Default_") + Property->GetName())), *Default);
						Function->FunctionFlags |= FUNC_HasDefaults;
					}
				}
			}
		}

		void AddEnumerators(UEnum* Enum, const FItem& Item)
		{
			const FString Form = Item.Words.IsValidIndex(1) ? Item.Words[1] : FString(TEXT("Regular"));
			const UEnum::ECppForm CppForm = Form == TEXT("Namespaced") ? UEnum::ECppForm::Namespaced
				: Form == TEXT("EnumClass")                            ? UEnum::ECppForm::EnumClass
																	   : UEnum::ECppForm::Regular;
			TArray<TPair<FName, int64>> Names;
			int64 NextValue = 0;
			for (const FItem& Value : Item.Members)
			{
				if (Value.Keyword != TEXT("Value") || Value.Words.IsEmpty())
				{
					Error(Value.Line, TEXT("an enumeration holds Value lines with a name"));
					continue;
				}
				// A value without a number continues from the one before it: A, "B 5", C become 0,
				// 5 and 6. Equal numbers are not checked for.
				const int64 Number = Value.Words.IsValidIndex(1) ? FCString::Atoi64(*Value.Words[1]) : NextValue;
				Names.Add({FName(*Value.Words[0]), Number});
				NextValue = Number + 1;
			}
			// A namespaced enumeration is written in C++ as the type inside its namespace, so EFoo
			// gives "EFoo::Type".
			Enum->CppType = CppForm == UEnum::ECppForm::Namespaced ? Enum->GetName() + TEXT("::Type") : Enum->GetName();
			Enum->SetEnums(Names, CppForm);
			int32 Index = 0;
			for (const FItem& Value : Item.Members)
			{
				// Must skip the same lines as the first loop, because Index is the position in
				// Names. If the tests differed, metadata would land on the wrong enumerator.
				if (Value.Keyword != TEXT("Value") || Value.Words.IsEmpty())
				{
					continue;
				}
				for (const TPair<FString, FString>& Attribute : Value.Attributes)
				{
					// For a Value line the attributes are metadata too, so DisplayName="..." may
					// stand on the line itself or on a Meta line below it.
					Enum->SetMetaData(*Attribute.Key, *Attribute.Value, Index);
				}
				for (const TPair<FString, FString>& Meta : Value.Meta)
				{
					Enum->SetMetaData(*Meta.Key, *Meta.Value, Index);
				}
				++Index;
			}
		}

		void LinkStruct(UScriptStruct* Struct, TSet<UScriptStruct*>& Linked)
		{
			if (Linked.Contains(Struct))
			{
				return;
			}
			// Entered before the recursion, so structures that refer to each other through arrays,
			// sets or maps do not recurse forever.
			Linked.Add(Struct);
			if (UScriptStruct* Super = Cast<UScriptStruct>(Struct->GetSuperStruct()))
			{
				LinkStruct(Super, Linked);
			}
			for (TFieldIterator<FProperty> It(Struct, EFieldIteratorFlags::ExcludeSuper); It; ++It)
			{
				// The super and the structures used by members are linked first, because this
				// structure's size and offsets depend on theirs.
				ForEachStructType(*It, [&](UScriptStruct* Inner) { LinkStruct(Inner, Linked); });
			}
			Struct->Link(true);
		}

		static void ForEachStructType(const FProperty* Property, const TFunctionRef<void(UScriptStruct*)>& Visit)
		{
			// Looks through nested containers, so array<struct:Vector> reports Vector just as a
			// plain struct:Vector does.
			if (const FStructProperty* StructProperty = CastField<FStructProperty>(Property))
			{
				Visit(StructProperty->Struct);
			}
			else if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
			{
				ForEachStructType(Array->Inner, Visit);
			}
			else if (const FSetProperty* Set = CastField<FSetProperty>(Property))
			{
				ForEachStructType(Set->ElementProp, Visit);
			}
			else if (const FMapProperty* Map = CastField<FMapProperty>(Property))
			{
				ForEachStructType(Map->KeyProp, Visit);
				ForEachStructType(Map->ValueProp, Visit);
			}
		}

		void LinkAll()
		{
			// Structures come before classes, since class properties may hold them by value. The
			// set is shared by all calls, so a structure reached from several others is linked
			// once.
			TSet<UScriptStruct*> Linked;
			for (FDeclared& Declared : Types)
			{
				// Structures with C++ operations are not started from here.
				if (UScriptStruct* Struct = Cast<UScriptStruct>(Declared.Type); Struct && !Struct->GetCppStructOps())
				{
					LinkStruct(Struct, Linked);
				}
			}
			// Every class again, parents before children: a class's script block follows its parent's.
			TArray<UObject*> Classes;
			GetObjectsOfClass(UClass::StaticClass(), Classes);
			auto Depth = [](const UObject* Object) {
				// Counts the class itself and its supers: UObject has depth 1, a class directly
				// below it 2. Sorting by this puts each class after its super.
				int32 Result = 0;
				for (const UStruct* Struct = static_cast<const UStruct*>(Object); Struct; Struct = Struct->GetSuperStruct())
				{
					++Result;
				}
				return Result;
			};
			Classes.StableSort([&Depth](const UObject& A, const UObject& B) { return Depth(&A) < Depth(&B); });
			for (UObject* Class : Classes)
			{
				// All classes are relinked, not just those of this builder, because properties
				// added to one class also move what its subclasses lay out behind it.
				static_cast<UClass*>(Class)->Link(true);
				for (UField* Child = static_cast<UClass*>(Class)->Children; Child; Child = Child->Next)
				{
					static_cast<UStruct*>(Child)->Link(true);
				}
			}
		}

		FString Filename;
		TArray<FDeclared> Types;
		/** The delegate types declared inside classes, with their blocks. */
		TArray<TPair<const FItem*, UDelegateFunction*>> ClassDelegates;
	};
}

namespace
{
	/** The part of a catalogue that belongs to one package, read once that package's module has registered its C++ types. */
	struct FPendingSection
	{
		// Where the text came from. It appears in error messages and also decides which sections
		// are built together.
		FString SourceName;
		FString Package;
		TArray<FItem> Items;
	};

	TArray<FPendingSection>& PendingSections()
	{
		// Created on first use, so this works however early the first catalogue text is loaded.
		static TArray<FPendingSection> Sections;
		return Sections;
	}

	/** A package of native types exists once its module has registered a C++ type in it (or a catalogue section made it). */
	bool IsScriptPackageLoaded(const FString& Package)
	{
		const UPackage* Found = FindObjectFast<UPackage>(nullptr, FName(*Package));
		// The object alone is not enough: a package may exist without the flag, and its section
		// then keeps waiting.
		return Found && Found->HasAnyPackageFlags(PKG_CompiledIn);
	}

	/** The names of the types an item declares: its own, and those of the delegates a class block declares. */
	void AddDeclaredNames(const FItem& Item, TSet<FString>& OutNames)
	{
		if (IsBlockKeyword(Item.Keyword) && !Item.Words.IsEmpty())
		{
			// Names are stored plain, without package or delegate suffix, which is the form
			// AddReferencedNames produces for member types.
			OutNames.Add(Item.Words[0]);
		}
		for (const FItem& Member : Item.Members)
		{
			if (Member.Keyword == TEXT("Delegate") && !Member.Words.IsEmpty())
			{
				OutNames.Add(Member.Words[0]);
			}
		}
	}

	/** The type names an item refers to: its super, and in its members' types ("array<struct:Vector>": "Vector"). */
	void AddReferencedNames(const FItem& Item, bool bWithMembers, TSet<FString>& OutNames)
	{
		const int32 Colon = Item.Words.IndexOfByKey(FString(TEXT(":")));
		if (Colon != INDEX_NONE && Item.Words.IsValidIndex(Colon + 1))
		{
			OutNames.Add(Item.Words[Colon + 1]);
		}
		const bool bTyped = Item.Keyword == TEXT("Property") || Item.Keyword == TEXT("Param") || Item.Keyword == TEXT("Out") || Item.Keyword == TEXT("Ref");
		// A Return line has no name, so its type is the first word and not the second.
		const int32 TypeWord = Item.Keyword == TEXT("Return") ? 0 : 1;
		if ((bTyped || Item.Keyword == TEXT("Return")) && Item.Words.IsValidIndex(TypeWord))
		{
			TArray<FString> Terms;
			// Turns brackets into commas to get a flat list: "map<name,struct:Vector>" yields
			// "map", "name" and "struct:Vector". Only terms with a colon name a type, so this adds
			// just "Vector".
			Item.Words[TypeWord].Replace(TEXT("<"), TEXT(",")).Replace(TEXT(">"), TEXT(",")).ParseIntoArray(Terms, TEXT(","));
			for (const FString& Term : Terms)
			{
				int32 At;
				if (Term.FindChar(':', At))
				{
					const FString Name = Term.RightChop(At + 1);
					// Reduces a full path to its last part: "/Script/UMG.Widget" becomes "Widget".
					OutNames.Add(Name.FindLastChar('.', At) ? Name.RightChop(At + 1) : Name);
				}
			}
		}
		// Without bWithMembers only the item's own line counts, which for a class means its super.
		for (const FItem& Member : bWithMembers ? Item.Members : TArray<FItem>())
		{
			AddReferencedNames(Member, true, OutNames);
		}
	}

	/** Whether the item names a type that only a waiting section declares: one no module or built section has made yet. */
	bool NeedsWaitingType(const FItem& Item, bool bWithMembers, const TSet<FString>& WaitingNames)
	{
		TSet<FString> Names;
		AddReferencedNames(Item, bWithMembers, Names);
		for (const FString& Name : Names)
		{
			// A waiting name does no harm if a type of that name already exists. It is tried with
			// the delegate suffix as well, because the names collected do not tell delegates from
			// other types.
			if (WaitingNames.Contains(Name) && !StaticFindFirstObject(UField::StaticClass(), *Name)
				&& !StaticFindFirstObject(UField::StaticClass(), *(Name + HEADER_GENERATED_DELEGATE_SIGNATURE_SUFFIX)))
			{
				return true;
			}
		}
		return false;
	}

	/**
	 * Takes out of the ready sections what refers to a type of a section that still waits for its module (a function of
	 * the engine's input library taking SlateCore's input events before a module has registered SlateCore's types): it
	 * waits in a section of its own and is built with the types it needs. A class block holds back only the members
	 * that need such a type (in a block of the same class), unless its super class is one; any other block waits whole.
	 */
	void HoldBackWhatNeedsWaitingTypes(TArray<FPendingSection>& Ready)
	{
		TSet<FString> WaitingNames;
		for (const FPendingSection& Section : PendingSections())
		{
			for (const FItem& Item : Section.Items)
			{
				AddDeclaredNames(Item, WaitingNames);
			}
		}
		// Until nothing more waits: what waits may declare a type another ready item needs.
		for (bool bHeldBack = !WaitingNames.IsEmpty(); bHeldBack;)
		{
			bHeldBack = false;
			for (FPendingSection& Section : Ready)
			{
				// Carries the source and package along, so that held items are later built in the
				// same package and under the same file name.
				FPendingSection Held{Section.SourceName, Section.Package, {}};
				for (int32 Index = 0; Index < Section.Items.Num();)
				{
					FItem& Item = Section.Items[Index];
					// True for anything but a class, and for a class whose super is still waiting.
					// These can only be held back whole.
					if (Item.Keyword != TEXT("Class") || NeedsWaitingType(Item, false, WaitingNames))
					{
						if (NeedsWaitingType(Item, true, WaitingNames))
						{
							// What is held now counts as waiting too, so the next round finds
							// items that depend on it.
							AddDeclaredNames(Item, WaitingNames);
							Held.Items.Add(MoveTemp(Item));
							Section.Items.RemoveAt(Index);
							bHeldBack = true;
							// The index stays put because the next item has moved into this
							// position.
							continue;
						}
					}
					else
					{
						// The copy keeps the head line with its super, attributes and metadata, so
						// when it is built later Declare finds the class made by the ready part
						// and adds the held members to it.
						FItem HeldClass = Item;
						HeldClass.Members.Reset();
						for (int32 Member = 0; Member < Item.Members.Num();)
						{
							// Class delegates always stay with the ready part, so they are
							// declared together with the class.
							if (Item.Members[Member].Keyword != TEXT("Delegate") && NeedsWaitingType(Item.Members[Member], true, WaitingNames))
							{
								HeldClass.Members.Add(MoveTemp(Item.Members[Member]));
								Item.Members.RemoveAt(Member);
								continue;
							}
							++Member;
						}
						if (!HeldClass.Members.IsEmpty())
						{
							Held.Items.Add(MoveTemp(HeldClass));
							bHeldBack = true;
						}
					}
					++Index;
				}
				if (!Held.Items.IsEmpty())
				{
					// Back into the waiting list, where the next call of BuildLoadedSections tries
					// again.
					PendingSections().Add(MoveTemp(Held));
				}
			}
		}
	}

	/** Builds the sections whose packages are loaded; the others wait for their modules. */
	void BuildLoadedSections()
	{
		// Taken out first: looking a package up may register types, which builds sections again.
		TArray<FPendingSection> Waiting = MoveTemp(PendingSections());
		// Emptied explicitly after the move, since sections are added to this same list again
		// below.
		PendingSections().Reset();
		TArray<FPendingSection> Ready;
		for (FPendingSection& Section : Waiting)
		{
			(IsScriptPackageLoaded(Section.Package) ? Ready : PendingSections()).Add(MoveTemp(Section));
		}
		HoldBackWhatNeedsWaitingTypes(Ready);
		// Sections of one source are built together: their types may refer to each other.
		while (!Ready.IsEmpty())
		{
			// A copy and not a reference, because removing sections from Ready shifts or frees the
			// string.
			const FString Source = Ready[0].SourceName;
			TArray<FItem> Items;
			for (int32 Index = 0; Index < Ready.Num();)
			{
				if (Ready[Index].SourceName == Source)
				{
					// Each section loses its Package line when it is split off, so one is put back
					// to tell Build which package the following items belong to.
					FItem PackageLine;
					PackageLine.Keyword = TEXT("Package");
					PackageLine.Words.Add(Ready[Index].Package);
					Items.Add(MoveTemp(PackageLine));
					Items.Append(MoveTemp(Ready[Index].Items));
					Ready.RemoveAt(Index);
				}
				else
				{
					++Index;
				}
			}
			// Items outlives the temporary builder, which keeps pointers into it.
			FCatalogueBuilder(Source).Build(Items);
		}
	}
}

bool UE::CoreUObject::Private::LoadNativeTypeCatalogueText(const FString& Text, const FString& SourceName)
{
	TArray<FItem> Items;
	FString Error;
	int32 Line = 0;
	// Parsing is all or nothing: an error anywhere means that no section of this text is queued.
	if (!ParseCatalogue(Text, Items, Error, Line))
	{
		UE_LOG(LogClass, Error, TEXT("%s(%d): %s; the catalogue was not read"), *SourceName, Line, *Error);
		return false;
	}
	FPendingSection* Section = nullptr;
	for (FItem& Item : Items)
	{
		// Each Package line starts a section. Items before the first one get a section for
		// /Script/Engine.
		if (Item.Keyword == TEXT("Package") || !Section)
		{
			FPendingSection& Added = PendingSections().AddDefaulted_GetRef();
			Added.SourceName = SourceName;
			Added.Package = Item.Keyword == TEXT("Package") && !Item.Words.IsEmpty() ? Item.Words[0] : FString(TEXT("/Script/Engine"));
			// Points into the PendingSections array, whose growth may move its elements, so the
			// pointer is renewed after each addition and not used after the loop.
			Section = &Added;
			if (Item.Keyword == TEXT("Package"))
			{
				continue;
			}
		}
		Section->Items.Add(MoveTemp(Item));
	}
	BuildLoadedSections();
	// True means the text was parsed and queued. Sections may still be waiting for their packages,
	// and errors in single items are only logged.
	return true;
}

void UE::CoreUObject::Private::LoadPendingNativeTypeCatalogueSections()
{
	// Sections whose packages are still missing go back to the list, so this may be called
	// repeatedly, for instance after each module that registers types.
	if (!PendingSections().IsEmpty())
	{
		BuildLoadedSections();
	}
}

void UE::CoreUObject::Private::LoadNativeTypeCatalogue()
{
	const FString Filename = FPaths::EngineDir() / TEXT("Config/EngineCatalogue.txt");
	FString Text;
	// A missing catalogue is logged but does not stop startup.
	if (!FFileHelper::LoadFileToString(Text, *Filename))
	{
		UE_LOG(LogClass, Error, TEXT("Engine catalogue not found at %s; only the C++ types are available"), *Filename);
		return;
	}
	LoadNativeTypeCatalogueText(Text, Filename);
}
