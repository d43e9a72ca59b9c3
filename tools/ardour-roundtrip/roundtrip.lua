-- Ardour's headless Lua session (ardour7-lua), run twice by ardour_roundtrip.sh:
--   roundtrip.lua create <session folder>: a new session, the plug-in on a stereo track, LINK on,
--     channel 2's input gain set as a user's automation control sets it; saved and closed.
--   roundtrip.lua reopen <session folder>: the saved session opened again in a new process, and
--     channel 2's gain set once more ("again <title> = <value>": channel 1 is to follow).
-- Each phase prints every input parameter as "param <title> = <control> / <plug-in>" once the
-- engine has run the plug-in for a while, and "step <text>" for what Ardour did.

local phase, folder = arg[1], arg[2]
local name = "roundtrip"
local plugin_name = "Tolva-Pre"
-- Channel 2's gain, as a share of its range (Ardour sets values in the plug-in's units).
local gain_share = 0.75

local function step(text) print("step " .. text) end
local function fail(text) print("FAIL " .. text); os.exit(1) end

-- The plug-in's insert on any track of the session, found by the plug-in's name.
local function find_insert()
	for route in Session:get_routes():iter() do
		local i = 0
		while true do
			local proc = route:nth_plugin(i)
			if proc:isnil() then break end
			if proc:to_insert():plugin(0):name() == plugin_name then return proc end
			i = i + 1
		end
	end
	return nil
end

-- The plug-in's input parameters: index, host title and range.
local function parameters(proc)
	local plugin = proc:to_insert():plugin(0)
	local found = {}
	for i = 0, plugin:parameter_count() - 1 do
		if plugin:parameter_is_input(i) then
			local _, t = plugin:get_parameter_descriptor(i, ARDOUR.ParameterDescriptor())
			found[#found + 1] = { index = i, title = t[2].label, lower = t[2].lower, upper = t[2].upper }
		end
	end
	return found
end

local function find(proc, title)
	for _, p in ipairs(parameters(proc)) do
		if p.title == title then return p end
	end
	fail("no parameter titled " .. title)
end

-- Ardour's two views of each value: its automation control's (what the mixer shows) and the
-- plug-in's, as Ardour last heard of it.
local function print_values(proc)
	local insert = proc:to_insert()
	for _, p in ipairs(parameters(proc)) do
		local which = Evoral.Parameter(ARDOUR.AutomationType.PluginAutomation, 0, p.index)
		local control = proc:to_automatable():automation_control(which, false):get_value()
		local heard = ARDOUR.LuaAPI.get_plugin_insert_param(insert, p.index, false)
		print(string.format("param %s = %.6f / %.6f", p.title, control, heard))
	end
end

-- What the track plays: its output peak per channel, in dBFS.
local function print_levels()
	for route in Session:get_routes():iter() do
		if route:name() == "Preamp" then
			local meter = route:peak_meter()
			for c = 0, 1 do
				print(string.format("level %d = %.2f", c + 1, meter:meter_level(c, ARDOUR.MeterType.MeterPeak)))
			end
		end
	end
end

-- Channel 2's gain set to a share of its range, as a user's automation control sets it; the value.
local function set_gain(proc, share)
	local gain = find(proc, "Ch.2: Input Gain")
	local value = gain.lower + share * (gain.upper - gain.lower)
	ARDOUR.LuaAPI.set_plugin_insert_param(proc:to_insert(), gain.index, value)
	return value
end

-- The dummy engine runs the plug-in in real time: a second is some hundreds of process calls.
local function let_it_play() sleep(1) end

if AudioEngine:set_backend("None (Dummy)", "", ""):isnil() then fail("no dummy backend") end

if phase == "create" then
	if not create_session(folder, name, 48000) then fail("session not created") end
	step("session created")
	local tracks = Session:new_audio_track(2, 2, nil, 1, "Preamp", ARDOUR.PresentationInfo.max_order,
	                                       ARDOUR.TrackMode.Normal, true, false)
	if tracks:size() ~= 1 then fail("no track") end
	local proc = ARDOUR.LuaAPI.new_plugin(Session, plugin_name, ARDOUR.PluginType.VST3, "")
	if proc:isnil() then fail("Ardour does not know the plug-in " .. plugin_name) end
	-- Ardour's own sine generator feeds the plug-in, the same on both channels.
	local sine = ARDOUR.LuaAPI.new_luaproc(Session, "SinGen")
	if sine:isnil() or tracks:front():add_processor_by_index(sine, 0, nil, true) ~= 0 then fail("no sine") end
	if tracks:front():add_processor_by_index(proc, 1, nil, true) ~= 0 then fail("plug-in not added") end
	step("plug-in added to the track after a sine generator")
	let_it_play()
	local insert = proc:to_insert()
	local link = find(proc, "Stereo Link")
	ARDOUR.LuaAPI.set_plugin_insert_param(insert, link.index, link.upper)
	let_it_play()
	step("LINK on")
	local value = set_gain(proc, gain_share)
	let_it_play()
	step(string.format("Ch.2: Input Gain set to %.2f", value))
	print_values(proc)
	print_levels()
	if Session:save_state("", false, false, false, false, false) ~= 0 then fail("not saved") end
	step("saved")
	close_session()
	step("closed")
elseif phase == "reopen" then
	if not load_session(folder, name) then fail("session not loaded") end
	step("session reopened")
	local proc = find_insert()
	if not proc then fail("the reopened session has no " .. plugin_name) end
	let_it_play()
	print_values(proc)
	print_levels()
	-- Still linked: channel 2 set again, channel 1 follows.
	local value = set_gain(proc, 1 - gain_share)
	let_it_play()
	step(string.format("Ch.2: Input Gain set to %.2f", value))
	for _, title in ipairs({ "Ch.1: Input Gain", "Ch.2: Input Gain" }) do
		local heard = ARDOUR.LuaAPI.get_plugin_insert_param(proc:to_insert(), find(proc, title).index, false)
		print(string.format("again %s = %.6f", title, heard))
	end
	close_session()
	step("closed")
else
	fail("usage: roundtrip.lua create|reopen <session folder>")
end
