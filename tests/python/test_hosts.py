"""Python objects where the library takes a host object: the sort predicate, the
sorter's event sink, the window-position strategy, a form, a list box; what a host
may do inside each callback; Python threads and the GIL."""
import gc
import os
import signal
import subprocess
import sys
import textwrap
import threading
import traceback
import weakref

import pytest

import ra_riz


def collection(*items):
    c = ra_riz.Collection()
    for item in items:
        c.Add(item)
    return c


# ---- the sort predicate ---------------------------------------------------------


class Ascending:
    def __init__(self, during=None):
        self.during = during  # what the host does inside its Smaller
        self.calls = 0

    def Greater(self, smaller, greater):
        return greater > smaller

    def Smaller(self, smaller, greater):
        self.calls += 1
        if self.during:
            self.during(self)
        return smaller < greater


def manager_with(target, predicate):
    manager = ra_riz.create("RA_Riz.CollecionManager")
    manager.Collection = target
    manager.Sort = predicate
    return manager


def test_a_python_predicate_keeps_the_collection_in_order():
    target = ra_riz.Collection()
    predicate = Ascending()
    manager = manager_with(target, predicate)
    for value in [5, 1, 4, 2, 3, 0]:
        manager.GainToBack(value)
    assert list(target) == [0, 1, 2, 3, 4, 5]
    assert manager.Sort is predicate, "the library hands back the host's own object"


@pytest.mark.parametrize("during, expected", [
    # removes the item being compared
    (lambda p: p.target.Remove(1) if p.calls == 1 else None, None),
    # adds items to the collection being walked
    (lambda p: p.target.Add(100) if p.calls == 1 else None, None),
    # calls back into the library
    (lambda p: ra_riz.clsMix().fvRadFok(1, True), [1, 2, 7, 9]),
    # drops the manager's hold on the predicate and the collection
    (lambda p: setattr(p.manager, "Collection", ra_riz.Collection()), None),
    # runs the garbage collector while the manager is in use
    (lambda p: gc.collect(), [1, 2, 7, 9]),
])
def test_a_predicate_may_change_what_the_manager_walks(during, expected):
    target = collection(1, 2, 9)
    predicate = Ascending(during)
    predicate.target = target
    predicate.manager = manager_with(target, predicate)
    predicate.manager.GainToBack(7)
    items = list(target)
    assert 7 in items
    if expected is not None:
        assert items == expected


class Raised(Exception):
    pass


@pytest.mark.parametrize("raising", [Raised("from the host"), ra_riz.Error(5, "host says no")])
def test_an_exception_in_a_predicate_reaches_the_caller_unchanged(raising):
    class Failing(Ascending):
        def Smaller(self, smaller, greater):
            raise raising

    target = collection(1, 2)
    predicate = Failing()
    alive = weakref.ref(predicate)
    manager = manager_with(target, predicate)
    with pytest.raises(type(raising)) as caught:
        manager.GainToBack(0)
    assert caught.value is raising
    assert list(target) == [1, 2], "nothing added"
    raising.__traceback__ = None  # its frames hold the predicate too
    del manager, predicate, caught
    gc.collect()
    assert alive() is None, "the library let go of the predicate"


def test_an_object_without_the_predicate_is_a_type_mismatch():
    manager = ra_riz.create("RA_Riz.CollecionManager")
    with pytest.raises(ra_riz.Error) as caught:
        manager.Sort = object()
    assert caught.value.number == 13


# ---- the sorter's event ----------------------------------------------------------


def sorter_over(values, frequency=1):
    sorter = ra_riz.create("RA_Riz.VariantSorter")
    sorter.Data = collection(*values)
    sorter.EventFrequency = frequency
    return sorter


def test_a_sink_cancels_through_its_ref_parameter():
    seen = []

    class Sink:
        def OnItem(self, count, cancel: ra_riz.Ref):
            seen.append(count)
            if count == 3:
                cancel.value = True

    sorter = sorter_over([4, 2, 8, 6, 1])
    sorter.Advise(Sink())
    sorter.Sort()
    assert seen == [1, 2, 3]
    assert sorter.Cancelled is True
    assert list(sorter.Result) == [2, 4], "stopped before the third item"


def test_a_sink_may_cancel_through_the_sorter_instead():
    sorter = sorter_over([4, 2, 8, 6, 1])

    class Sink:
        def OnItem(self, count, cancel):  # cancel left untouched
            if count == 3:
                sorter.Cancelled = True

    sorter.Advise(Sink())
    sorter.Sort()
    assert sorter.Cancelled is True
    assert list(sorter.Result) == [2, 4], "stopped before the third item"


def test_a_plain_function_is_a_sink_and_unadvise_finds_it():
    seen = []

    def on_item(count, cancel: ra_riz.Ref):
        seen.append(count)

    sorter = sorter_over([3, 1, 2])
    sorter.Advise(on_item)
    sorter.Sort()
    sorter.Unadvise(on_item)
    sorter.Sort()
    assert seen == [1, 2, 3]
    assert list(sorter.Result) == [1, 2, 3]
    alive = weakref.ref(on_item)
    del on_item
    gc.collect()
    assert alive() is None, "nothing in the package keeps the function"


def test_unadvise_finds_a_bound_method_made_anew():
    class Watcher:
        def __init__(self):
            self.seen = []

        def on_item(self, count, cancel):
            self.seen.append(count)

    watcher = Watcher()
    sorter = sorter_over([3, 1, 2])
    sorter.Advise(watcher.on_item)
    sorter.Sort()
    sorter.Unadvise(watcher.on_item)  # another bound-method object, the same sink
    sorter.Sort()
    assert watcher.seen == [1, 2, 3]


@pytest.mark.parametrize("during", [
    lambda sorter, sink, count: sorter.Data.Remove(1),                  # the current item
    lambda sorter, sink, count: sorter.Data.Add(count * 10),            # grows while walked
    lambda sorter, sink, count: setattr(sorter, "Data", collection()),  # replaced
    lambda sorter, sink, count: sorter_over([9, 8]).Sort(),             # a nested sort
    lambda sorter, sink, count: sorter.Unadvise(sink),                  # the sink itself
    lambda sorter, sink, count: gc.collect(),                           # the collector
])
def test_a_handler_may_change_what_the_sorter_walks(during):
    sorter = sorter_over([5, 3, 4, 1, 2])

    class Sink:
        def OnItem(self, count, cancel):
            if count <= 3:
                during(sorter, self, count)

    sorter.Advise(Sink())
    sorter.Sort()
    result = list(sorter.Result)
    assert result and result == sorted(result)


def test_an_error_raised_in_a_callback_keeps_its_own_description():
    # Worded as the library words an argument's context: still the host's text.
    def raising_on_item(count, cancel):
        raise ra_riz.Error(13, "Type mismatch (fvRadFok: argument 1, rad)")

    sorter = sorter_over([2, 1])
    sorter.Advise(raising_on_item)
    with pytest.raises(ra_riz.Error) as caught:
        sorter.Sort()
    assert caught.value.description == "Type mismatch (fvRadFok: argument 1, rad)"
    assert caught.value.argument is None


def test_an_error_raised_in_a_callback_keeps_its_traceback():
    def raising_on_item(count, cancel):
        raise ra_riz.Error(5, "from the sink")

    sorter = sorter_over([2, 1])
    sorter.Advise(raising_on_item)
    with pytest.raises(ra_riz.Error) as caught:
        sorter.Sort()
    functions = [frame.name for frame in traceback.extract_tb(caught.value.__traceback__)]
    assert "raising_on_item" in functions
    assert functions[0] == sys._getframe().f_code.co_name, "and the caller's frames"


def test_an_exception_in_a_handler_reaches_the_caller_and_the_sorter_still_works():
    raising = Raised("stop")

    def on_item(count, cancel):
        if count == 2:
            raise raising

    sorter = sorter_over([3, 1, 2])
    sorter.Advise(on_item)
    with pytest.raises(Raised) as caught:
        sorter.Sort()
    assert caught.value is raising
    sorter.Unadvise(on_item)
    sorter.Sort()
    assert list(sorter.Result) == [1, 2, 3]


# ---- forms, the position strategy, list boxes -------------------------------------


class Window(ra_riz.Form):
    def __init__(self, name="PointWindow"):
        self.Name = name
        self.Left, self.Top, self.Width, self.Height = 1200, 900, 6000, 4000
        self.WindowState = 0
        self.StartUpPosition = 0
        self.BorderStyle = 2
        self.KeyPreview = False


class DictStrategy:
    """Keeps window positions in a dict, by the window's name."""

    def __init__(self):
        self.stored = {}
        self.errors = []

    def ExtractCategory(self, form):
        return form.Name

    def LongValue(self, category, key, value=None):
        if value is None:
            return self.stored[(category, key)]
        self.stored[(category, key)] = value

    IntegerValue = LongValue

    def CheckInteger(self, category, key):
        return (category, key) in self.stored

    def OnLoadFormPosError(self, form, number, source=None, description=None, *rest):
        self.errors.append(number)


@pytest.fixture
def titled():
    component = ra_riz.clsComponent()
    before = component.sAppTitle
    component.sAppTitle = "Python host"
    yield
    component.sAppTitle = before
    ra_riz.clsMix().Strategy = None


def test_a_python_strategy_saves_and_restores_a_python_form(titled):
    mix = ra_riz.clsMix()
    strategy = DictStrategy()
    mix.Strategy = strategy
    assert mix.Strategy is strategy
    window = Window()
    mix.fFormSetup(window)
    assert window.KeyPreview is True
    mix.fSaveFormPos(window)
    assert strategy.stored[("PointWindow", "Left")] == 1200
    assert strategy.stored[("PointWindow", "WinState")] == 0
    moved = Window()
    moved.Left = moved.Top = 0
    mix.fLoadFormPos(moved)
    assert (moved.Left, moved.Top, moved.Width, moved.Height) == (1200, 900, 6000, 4000)


def test_an_error_inside_a_restore_goes_to_the_strategy(titled):
    mix = ra_riz.clsMix()
    strategy = DictStrategy()
    strategy.stored[("PointWindow", "WinState")] = 0  # but no Left: the dict raises

    def failing(category, key, value=None):
        raise ra_riz.Error(9, "no such key")
    strategy.LongValue = failing
    mix.Strategy = strategy
    mix.fLoadFormPos(Window())
    assert strategy.errors == [9]


def test_other_exceptions_of_a_strategy_reach_the_caller_not_its_error_handler(titled):
    mix = ra_riz.clsMix()
    strategy = DictStrategy()
    strategy.stored[("PointWindow", "WinState")] = 0  # Left is missing: the dict raises
    mix.Strategy = strategy
    with pytest.raises(KeyError):
        mix.fLoadFormPos(Window())
    assert strategy.errors == []


def test_a_form_property_that_raises_reaches_the_caller(titled):
    class Broken(Window):
        @property
        def Width(self):
            raise ZeroDivisionError("no width yet")

        @Width.setter
        def Width(self, value):
            pass
    mix = ra_riz.clsMix()
    mix.Strategy = DictStrategy()
    with pytest.raises(ZeroDivisionError):
        mix.fSaveFormPos(Broken())


def test_a_window_that_is_not_a_form_is_a_type_mismatch():
    class NotAForm:
        Name = "x"
    with pytest.raises(ra_riz.Error) as caught:
        ra_riz.clsMix().fFormSetup(NotAForm())
    assert caught.value.number == 13


class ListBox:
    def __init__(self, selected):
        self.selected = list(selected)

    @property
    def ListCount(self):
        return len(self.selected)

    @property
    def SelCount(self):
        return sum(self.selected)

    def Selected(self, index, value=None):
        if value is None:
            return self.selected[index]
        self.selected[index] = value


def test_the_list_box_helpers_read_and_write_a_python_list_box():
    mix = ra_riz.clsMix()
    box = ListBox([False, True, False, True])
    assert mix.fiListBoxGetSelectedCount(box) == 2
    saved = ra_riz.Ref([])
    assert mix.fbListBoxSaveSelection(box, saved) is True
    assert saved.value == [False, True, False, True]
    index = ra_riz.Ref(0)
    assert mix.fbListBoxGetFirstSelectedIx(box, index) is True and index.value == 1
    assert mix.fbListBoxIs1ItemSelected(box, ra_riz.Ref(0)) is False
    box.selected = [False] * 4
    mix.fListBoxRestoreSelection(box, saved.value)
    assert box.selected == [False, True, False, True]


def test_a_list_box_that_raises_passes_its_exception_on():
    class Broken(ListBox):
        @property
        def SelCount(self):
            raise Raised("gone")
    with pytest.raises(Raised):
        ra_riz.clsMix().fiListBoxGetSelectedCount(Broken([True]))


# ---- threads --------------------------------------------------------------------


def test_each_python_thread_has_its_own_library_state():
    main = ra_riz.clsMix()
    seen = {}

    def worker():
        seen["same"] = ra_riz.clsMix() == main
        seen["angle"] = ra_riz.clsMix().fvRadFok(1, True)
    thread = threading.Thread(target=worker)
    thread.start()
    thread.join()
    assert seen == {"same": False, "angle": "57° 17' 44.81\""}


@pytest.mark.parametrize("made_on, used_on", [("worker", "main"), ("main", "worker")])
def test_an_object_answers_the_same_on_any_thread(made_on, used_on):
    # Run in a fresh interpreter: this one has made objects on its main thread.
    script = f"""
import threading, ra_riz
box = {{}}
def make(): box["mix"] = ra_riz.create("RA_Riz.clsMix")
def use(): box["seen"] = (box["mix"].fRadFok(1), box["mix"].fvRad400(1, True))
def on(where, job):
    if where == "main":
        job()
    else:
        t = threading.Thread(target=job); t.start(); t.join()
on({made_on!r}, make)
on({used_on!r}, use)
print(box["seen"])
"""
    out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                         check=True, env=dict(os.environ)).stdout
    assert out.strip() == repr((57.29577951308232, ra_riz.clsMix().fvRad400(1, True)))


def command_of(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read().split(b"\0")
    except OSError:  # not a process, or one that ended meanwhile
        return []


def test_ctrl_c_while_the_library_waits_for_a_program_raises_at_once():
    marker = "5.0417"  # the child's own argument, to find it among the processes
    # Python leaves SIGINT ignored when it started so (a job run in the background):
    # Ctrl-C as an interactive Python has it.
    before = signal.signal(signal.SIGINT, signal.default_int_handler)
    timer = threading.Timer(0.5, lambda: os.kill(os.getpid(), signal.SIGINT))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            ra_riz.clsMix().fShellAndWait(f"sleep {marker}", ra_riz.Ref(True))
    finally:
        timer.cancel()
        signal.signal(signal.SIGINT, before)
    children = [pid for pid in os.listdir("/proc") if command_of(pid)[:2] ==
                [b"sleep", marker.encode()]]
    assert children, "the program still runs"
    for pid in children:
        os.kill(int(pid), signal.SIGTERM)


def test_other_python_threads_run_while_the_library_waits_for_a_program(tmp_path):
    # The child reads a pipe that only this (main) thread writes, while the worker
    # waits for the child: with the GIL held through the wait, nothing would be
    # written and the child would end empty-handed at its timeout.
    fifo = tmp_path / "pipe"
    out = tmp_path / "out"
    os.mkfifo(fifo)
    command = f"timeout 20 sh -c 'head -c 2 {fifo} > {out}'"
    errors = []

    def worker():
        try:
            ra_riz.clsMix().fShellAndWait(command, ra_riz.Ref(True))
        except Exception as e:  # pragma: no cover - reported below
            errors.append(e)
    thread = threading.Thread(target=worker)
    thread.start()
    with open(fifo, "w") as pipe:
        pipe.write("ok")
    thread.join(30)
    assert not thread.is_alive() and errors == []
    assert out.read_text() == "ok"


# ---- the garbage collector ------------------------------------------------------


def predicate_holding_its_manager():
    predicate = Ascending()
    predicate.manager = manager_with(collection(1, 2), predicate)
    return predicate, predicate.manager


def sink_holding_its_sorter():
    class Sink:
        def OnItem(self, count, cancel):
            pass
    sink = Sink()
    sink.sorter = sorter_over([2, 1])
    sink.sorter.Advise(sink)
    return sink, sink.sorter


def collection_holding_itself():
    bag = collection(1, "two")
    bag.Add(bag)
    bag.Add([bag, 3])
    return bag, bag


def collection_holding_a_python_object_that_holds_it():
    class Point:
        pass
    point = Point()
    point.bag = collection(point, [point])
    return point, point.bag


def two_library_objects_holding_each_other():
    sorter = sorter_over([1])
    data = sorter.Data
    data.Add(sorter)
    return sorter, data


CYCLES = [predicate_holding_its_manager, sink_holding_its_sorter, collection_holding_itself,
          collection_holding_a_python_object_that_holds_it,
          two_library_objects_holding_each_other]


@pytest.mark.parametrize("make", CYCLES)
def test_a_cycle_through_the_library_is_collected(make):
    host, library = make()
    alive = [weakref.ref(host), weakref.ref(library)]
    del host, library
    gc.collect()
    assert [ref() for ref in alive] == [None, None]


@pytest.mark.parametrize("make", CYCLES)
def test_a_cycle_still_reached_from_outside_is_not_collected(make):
    host, library = make()
    kept_library = library
    del host, library
    gc.collect()
    # Everything still works, and still holds what it held.
    kept_library.type_name
    if kept_library.type_name == "Collection":
        assert len(kept_library) >= 2
    elif kept_library.type_name == "VariantSorter":
        kept_library.Sort()
        assert list(kept_library.Result)
    else:
        assert kept_library.Sort is not None
        kept_library.GainToBack(0)
        assert list(kept_library.Collection)[0] == 0


def ref_holding_itself():
    ref = ra_riz.Ref()
    ref.value = [ref]
    return ref, ref


def array_in_its_own_items():
    array = ra_riz.Array(1, [])
    array.items.append(array)
    return array, array


@pytest.mark.parametrize("make", [ref_holding_itself, array_in_its_own_items])
def test_a_cycle_through_a_ref_or_an_array_is_collected(make):
    value, _ = make()
    alive = weakref.ref(value)
    del value, _
    gc.collect()
    assert alive() is None


def test_an_object_the_library_still_holds_survives_the_collector():
    class Sink:
        def OnItem(self, count, cancel):
            self.seen = count
    sorter = sorter_over([3, 2, 1])
    sorter.Advise(Sink())  # held by the library alone
    shared = collection(5)
    keeper = ra_riz.create("RA_Riz.CollecionManager")
    keeper.Collection = shared  # held from outside the sorter as well
    sorter.Data = shared
    del shared
    gc.collect()
    sorter.Sort()
    assert list(sorter.Result) == [5]
    assert list(keeper.Collection) == [5]


def test_the_collector_running_on_another_thread_meanwhile():
    stop = threading.Event()

    def collect():
        while not stop.is_set():
            gc.collect()
    thread = threading.Thread(target=collect)
    thread.start()
    try:
        for _ in range(50):
            for make in CYCLES:
                make()
            sorter = sorter_over([3, 1, 2])
            sorter.Sort()
            assert list(sorter.Result) == [1, 2, 3]
    finally:
        stop.set()
        thread.join()


def test_set_language_reaches_existing_objects_on_every_thread():
    # A process of its own: the choice is the process's. Boxes go to stderr there.
    code = textwrap.dedent("""
        import threading
        import ra_riz
        mix = ra_riz.clsMix()
        mix.fStr2Long("", 1, 9, True)
        assert ra_riz.set_language("en") == 2057
        mix.fStr2Long("", 1, 9, True)
        worker = threading.Thread(target=lambda: ra_riz.clsMix().fStr2Double("1,5", 0, 9, True))
        worker.start()
        worker.join()
        ra_riz.set_language(1048)
        mix.fStr2Long("", 1, 9, True)
        for bad in ("xx", True, 3.5):
            try:
                ra_riz.set_language(bad)
            except ValueError:
                pass
            else:
                raise AssertionError(bad)
    """)
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["LC_ALL"] = "C.UTF-8"  # a point locale: "1,5" is no number
    done = subprocess.run([sys.executable, "-c", code], env=env, stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=60)
    assert done.returncode == 0, done.stderr
    shown = [m for m in ("Nem lehet üresen hagyni a mezőt!", "Fields must be filled!",
                         "Wrong chars. You must enter number!",
                         "Câmpul nu poate fi lăsat liber!") if m in done.stderr]
    assert len(shown) == 4, done.stderr
    assert [done.stderr.index(m) for m in shown] == sorted(done.stderr.index(m) for m in shown)
