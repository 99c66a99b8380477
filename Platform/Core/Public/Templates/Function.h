#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"
#include <functional>
#include <memory>

template <typename FuncType> class TFunction;
template <typename FuncType> class TUniqueFunction;
template <typename FuncType> class TFunctionRef;

template <typename Ret, typename... ParamTypes>
class TFunction<Ret(ParamTypes...)>
{
public:
	TFunction() = default;
	TFunction(std::nullptr_t) {}
	template <typename FunctorType, typename = std::enable_if_t<!std::is_same_v<std::decay_t<FunctorType>, TFunction>>>
	TFunction(FunctorType&& Functor) : Impl(Forward<FunctorType>(Functor)) {}

	Ret operator()(ParamTypes... Params) const { check(Impl); return Impl(Forward<ParamTypes>(Params)...); }
	explicit operator bool() const { return static_cast<bool>(Impl); }
	bool IsSet() const { return static_cast<bool>(Impl); }
	void Reset() { Impl = nullptr; }

private:
	std::function<Ret(ParamTypes...)> Impl;
};

// Move-only callable: owns a functor that need not be copyable.
template <typename Ret, typename... ParamTypes>
class TUniqueFunction<Ret(ParamTypes...)>
{
	struct ICallable
	{
		virtual ~ICallable() = default;
		virtual Ret Call(ParamTypes... Params) = 0;
	};
	template <typename FunctorType>
	struct TCallable final : ICallable
	{
		explicit TCallable(FunctorType&& InFunctor) : Functor(MoveTemp(InFunctor)) {}
		explicit TCallable(const FunctorType& InFunctor) : Functor(InFunctor) {}
		Ret Call(ParamTypes... Params) override { return Functor(Forward<ParamTypes>(Params)...); }
		FunctorType Functor;
	};

public:
	TUniqueFunction() = default;
	TUniqueFunction(std::nullptr_t) {}
	TUniqueFunction(TUniqueFunction&&) noexcept = default;
	TUniqueFunction& operator=(TUniqueFunction&&) noexcept = default;
	TUniqueFunction(const TUniqueFunction&) = delete;
	TUniqueFunction& operator=(const TUniqueFunction&) = delete;
	template <typename FunctorType, typename = std::enable_if_t<!std::is_same_v<std::decay_t<FunctorType>, TUniqueFunction>>>
	TUniqueFunction(FunctorType&& Functor)
	{
		using StoredType = std::decay_t<FunctorType>;
		if constexpr (std::is_pointer_v<StoredType> || std::is_same_v<StoredType, TFunction<Ret(ParamTypes...)>>)
		{
			if (!Functor)
			{
				return;
			}
		}
		Impl = std::make_unique<TCallable<StoredType>>(Forward<FunctorType>(Functor));
	}

	Ret operator()(ParamTypes... Params) const { check(Impl); return Impl->Call(Forward<ParamTypes>(Params)...); }
	explicit operator bool() const { return static_cast<bool>(Impl); }
	bool IsSet() const { return static_cast<bool>(Impl); }
	void Reset() { Impl.reset(); }

private:
	std::unique_ptr<ICallable> Impl;
};

template <typename Ret, typename... ParamTypes>
class TFunctionRef<Ret(ParamTypes...)>
{
public:
	template <typename FunctorType, typename = std::enable_if_t<!std::is_same_v<std::decay_t<FunctorType>, TFunctionRef>>>
	TFunctionRef(FunctorType&& Functor)
		: Object(const_cast<void*>(static_cast<const void*>(std::addressof(Functor))))
		, Invoker([](void* Obj, ParamTypes... Params) -> Ret { return (*static_cast<std::remove_reference_t<FunctorType>*>(Obj))(Forward<ParamTypes>(Params)...); })
	{
	}

	Ret operator()(ParamTypes... Params) const { return Invoker(Object, Forward<ParamTypes>(Params)...); }

private:
	void* Object;
	Ret (*Invoker)(void*, ParamTypes...);
};
