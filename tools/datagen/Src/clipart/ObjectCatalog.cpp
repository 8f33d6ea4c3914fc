/*
 * Holds two fixed tables of clip-art drawings, the objects and the scenery, and looks their
 * entries up by id. Each entry pairs an id with its file in the library, a display name, an
 * ObjectKind and a size figure. Objects() and Scenery() each build their table once, on first
 * call, and hand back a reference to it. Find searches both tables in that order, Get wraps Find
 * and throws when nothing matches, and KindName turns a kind into a lower-case word. No call order
 * is needed, since each table builds itself on first use.
 */
#include "clipart/ObjectCatalog.h"

#include <stdexcept>

namespace Datagen {

const std::vector<CatalogObject>& ObjectCatalog::Objects() {
  // clang-format off
  static const std::vector<CatalogObject> objects = {
      {"owl", "animals/birds/gufo_civetta_architetto__01.svg", "Owl", ObjectKind::Animal, 0.35f, true},
      {"swan", "animals/birds/cigno_di_spalle_architet_01.svg", "Swan", ObjectKind::Animal, 1.2f},
      {"penguin", "animals/birds/emperor_penguin_ralf_ste_01.svg", "Penguin", ObjectKind::Animal, 1.1f},
      {"flamingo", "animals/birds/flamand_jean-victor_bali_01.svg", "Flamingo", ObjectKind::Animal, 1.3f},
      {"rooster", "animals/birds/gallo_di_profilo_archite_01.svg", "Rooster", ObjectKind::Animal, 0.6f},
      {"seagull", "animals/birds/gull_marcelo_staudt_01.svg", "Seagull", ObjectKind::Animal, 0.45f, true},
      {"puffin", "animals/birds/puffin-md.svg", "Puffin", ObjectKind::Animal, 0.3f, true},
      {"crow", "animals/birds/crow_01.svg", "Crow", ObjectKind::Animal, 0.45f, true},
      {"turkey", "animals/birds/pollo_architetto_frances_01.svg", "Turkey", ObjectKind::Animal, 1.0f},
      {"pigeon", "unsorted/Colombo.svg", "Pigeon", ObjectKind::Animal, 0.32f, true},
      {"lion", "animals/mammals/big_cats/leone_01_architetto_fran_01.svg", "Lion", ObjectKind::Animal, 2.0f},
      {"tiger", "animals/mammals/big_cats/tigre04_architetto_franc_01.svg", "Tiger", ObjectKind::Animal, 2.5f},
      {"kangaroo", "animals/mammals/canguro_architetto_franc_01.svg", "Kangaroo", ObjectKind::Animal, 1.6f},
      {"rabbit", "animals/mammals/coniglio_architetto_fran_01.svg", "Rabbit", ObjectKind::Animal, 0.45f},
      {"dog", "animals/mammals/dog_06_drawn_with_strai_01.svg", "Dog", ObjectKind::Animal, 0.8f},
      {"elephant", "animals/mammals/elefante01_architetto_fr_01.svg", "Elephant", ObjectKind::Animal, 5.0f},
      {"horse", "animals/mammals/horses/cavallo_architetto_franc_06.svg", "Horse", ObjectKind::Animal, 2.2f},
      {"cat", "animals/mammals/housecats/gatto_cat_architetto_fra_03.svg", "Cat", ObjectKind::Animal, 0.5f},
      {"sheep", "animals/mammals/sheep-md-v0.1.svg", "Sheep", ObjectKind::Animal, 1.3f},
      {"pig", "animals/mammals/pig_marcelo_caiafa1.svg", "Pig", ObjectKind::Animal, 1.4f},
      {"dolphin", "animals/mammals/dolphin_enrique_meza_c_02.svg", "Dolphin", ObjectKind::Animal, 2.5f},
      {"armadillo", "animals/armadillo_architetto_fra_01.svg", "Armadillo", ObjectKind::Animal, 0.8f},
      {"lizard", "animals/az-lizard_benji_park_01.svg", "Lizard", ObjectKind::Animal, 0.3f},
      {"frog", "animals/rana01_architetto_france_01.svg", "Frog", ObjectKind::Animal, 0.1f},
      {"walrus", "animals/seal_sek_.svg", "Walrus", ObjectKind::Animal, 3.0f},
      {"goldfish", "animals/fish/pescetto_arancione_archi_01.svg", "Goldfish", ObjectKind::Animal, 0.08f},
      {"bee", "animals/bugs/bee.svg", "Bee", ObjectKind::Animal, 0.02f, true},
      {"ladybird", "animals/bugs/bug_nicu_buculei_01.svg", "Ladybird", ObjectKind::Animal, 0.008f},
      {"butterfly", "animals/bugs/farfalla_butterfly_fra1.svg", "Butterfly", ObjectKind::Animal, 0.07f, true},
      {"grasshopper", "animals/bugs/cavalletta_architetto_fr_01.svg", "Grasshopper", ObjectKind::Animal, 0.05f},
      {"dragonfly", "animals/bugs/libellula_architetto_fra_01.svg", "Dragonfly", ObjectKind::Animal, 0.08f, true},
      {"snail", "animals/bugs/lumaca_architetto_france_01.svg", "Snail", ObjectKind::Animal, 0.05f},
      {"spider", "animals/bugs/ragnetto_incazzato_archi_01.svg", "Spider", ObjectKind::Animal, 0.04f},
      {"scorpion", "animals/scorpion-md-v0.1.svg", "Scorpion", ObjectKind::Animal, 0.08f},
      {"apple", "food/apple_bitten_dan_gerhard_01.svg", "Apple", ObjectKind::Food, 0.08f},
      {"banana", "food/fruit/banana.svg", "Banana", ObjectKind::Food, 0.2f},
      {"cherries", "food/fruit/cherries.svg", "Cherries", ObjectKind::Food, 0.07f},
      {"grapes", "food/fruit/grapes_simple.svg", "Grapes", ObjectKind::Food, 0.18f},
      {"lemon", "food/fruit/lemon.svg", "Lemon", ObjectKind::Food, 0.09f},
      {"orange", "food/fruit/orange_dave_pena_01.svg", "Orange", ObjectKind::Food, 0.08f},
      {"pear", "food/fruit/pear_simple.svg", "Pear", ObjectKind::Food, 0.11f},
      {"pineapple", "food/fruit/pineapple.svg", "Pineapple", ObjectKind::Food, 0.35f},
      {"strawberry", "food/fruit/strawberry.svg", "Strawberry", ObjectKind::Food, 0.04f},
      {"watermelon", "food/fruit/watermelon_simple.svg", "Watermelon", ObjectKind::Food, 0.3f},
      {"burger", "food/meats_and_eggs/burger_http_www.treebui_r.svg", "Burger", ObjectKind::Food, 0.12f},
      {"fried_egg", "food/meats_and_eggs/fried_egg.svg", "Fried Egg", ObjectKind::Food, 0.14f},
      {"hot_dog", "food/meats_and_eggs/hot_dog_juliane_krug_r.svg", "Hot Dog", ObjectKind::Food, 0.2f},
      {"pizza", "food/pizza_cheese.svg", "Pizza", ObjectKind::Food, 0.2f},
      {"garlic", "food/vegetables/aglio_architetto_frances_01.svg", "Garlic", ObjectKind::Food, 0.06f},
      {"corn", "food/vegetables/pannocchia_di_gran_turc_01.svg", "Corn Cob", ObjectKind::Food, 0.22f},
      {"carrot", "food/vegetables/what_s_up_doc_01.svg", "Carrot", ObjectKind::Food, 0.22f},
      {"pumpkin", "food/zucca_architetto_frances_01.svg", "Pumpkin", ObjectKind::Food, 0.35f},
      {"cupcake", "food/desserts/muffin_jean_victor_balin_.svg", "Cupcake", ObjectKind::Food, 0.08f},
      {"pie", "food/desserts/pie_cherry.svg", "Cherry Pie", ObjectKind::Food, 0.14f},
      {"fries", "food/french_fries_juliane_kr_r.svg", "Chips", ObjectKind::Food, 0.16f},
      {"ice_lolly", "food/desserts/glace_01_jean-victor_bal_01.svg", "Ice Lolly", ObjectKind::Food, 0.16f},
      {"ice_cream", "food/desserts/cone3_ganson.svg", "Ice Cream", ObjectKind::Food, 0.18f},
      {"cake", "food/desserts/birthday_cake.svg", "Cake", ObjectKind::Food, 0.28f},
      {"candy_cane", "food/desserts/candy_10.svg", "Candy Cane", ObjectKind::Food, 0.2f},
      {"lollipop", "food/desserts/candy_30.svg", "Lollipop", ObjectKind::Food, 0.2f},
      {"sweet", "food/desserts/candy_02.svg", "Sweet", ObjectKind::Food, 0.08f},
      {"cheese", "food/dairy/cheese_01.svg", "Cheese", ObjectKind::Food, 0.15f},
      {"croissant", "food/breads_and_carbs/croissant_gerald_g._01.svg", "Croissant", ObjectKind::Food, 0.14f},
      {"pretzel", "food/breads_and_carbs/pretzel_01.svg", "Pretzel", ObjectKind::Food, 0.14f},
      {"bread", "food/breads_and_carbs/bread_01.svg", "Bread", ObjectKind::Food, 0.3f},
      {"pancakes", "food/breads_and_carbs/pancakes_berries.svg", "Pancakes", ObjectKind::Food, 0.2f},
      {"milk", "food/beverages/milk_ganson.svg", "Milk", ObjectKind::Food, 0.24f},
      {"juice", "food/beverages/apple_juice_box.svg", "Juice Box", ObjectKind::Food, 0.11f},
      {"can", "food/beverages/pop_can.svg", "Drink Can", ObjectKind::Food, 0.12f},
      {"teapot", "food/beverages/teapot_ganson.svg", "Teapot", ObjectKind::Household, 0.26f},
      {"teacup", "food/beverages/teacup_ganson.svg", "Teacup", ObjectKind::Household, 0.15f},
      {"mug", "food/beverages/coffee_ganson.svg", "Mug", ObjectKind::Household, 0.11f},
      {"binoculars", "tools/binocolo_bn_architetto_f_01.svg", "Binoculars", ObjectKind::Tool, 0.17f},
      {"anvil", "tools/blacksmith_anvil_ganson.svg", "Anvil", ObjectKind::Tool, 0.6f},
      {"vacuum", "tools/blue_vacuum_cleaner_jaim_01.svg", "Hoover", ObjectKind::Household, 1.1f},
      {"broom", "tools/broom_nicu_buculei_01.svg", "Broom", ObjectKind::Household, 1.3f},
      {"magnet", "tools/calamita_architetto_fran_01.svg", "Magnet", ObjectKind::Tool, 0.1f},
      {"key", "tools/chiave_architetto_france_01.svg", "Key", ObjectKind::Tool, 0.07f},
      {"hammer", "tools/construction_hammer_jon__01.svg", "Hammer", ObjectKind::Tool, 0.33f},
      {"camera", "tools/digital_camera_nicu_bucu_01.svg", "Camera", ObjectKind::Household, 0.12f},
      {"iron", "tools/ferro_da_stiro_architett_01.svg", "Iron", ObjectKind::Household, 0.25f},
      {"shears", "tools/hedgeshear_benji_park_01.svg", "Shears", ObjectKind::Tool, 0.6f},
      {"lantern", "tools/hurricane_lamp_ganson.svg", "Lantern", ObjectKind::Household, 0.35f},
      {"rake", "tools/leafrake_benji_park_01.svg", "Rake", ObjectKind::Tool, 1.6f},
      {"padlock", "tools/lock.svg", "Padlock", ObjectKind::Tool, 0.08f},
      {"magnifier", "tools/magnifing_glass_gino_riv_01.svg", "Magnifier", ObjectKind::Tool, 0.22f},
      {"paintbrush", "tools/paint_brush_costea_bogda_01.svg", "Paintbrush", ObjectKind::Tool, 0.25f},
      {"pan", "tools/pan_frouke_01.svg", "Frying Pan", ObjectKind::Household, 0.45f},
      {"pencil", "tools/pencil_benji_park_01.svg", "Pencil", ObjectKind::Tool, 0.18f},
      {"shovel", "tools/roundpointshovel_benji_p_01.svg", "Shovel", ObjectKind::Tool, 1.2f},
      {"scissors", "tools/scissors.svg", "Scissors", ObjectKind::Tool, 0.18f},
      {"bucket", "tools/secchio_e_spugna_archite_01.svg", "Bucket", ObjectKind::Household, 0.3f},
      {"toothbrush", "tools/toothbrush_and_paste_ganson.svg", "Toothbrush", ObjectKind::Household, 0.19f},
      {"trowel", "tools/trowel_benji_park_01.svg", "Trowel", ObjectKind::Tool, 0.3f},
      {"umbrella", "tools/umbrella.svg", "Umbrella", ObjectKind::Household, 0.9f},
      {"saw", "tools/utensile_sega_architetto_01.svg", "Saw", ObjectKind::Tool, 0.6f},
      {"spanner", "tools/utensili_chiave_e_cacci_01.svg", "Spanner", ObjectKind::Tool, 0.25f},
      {"anchor", "transportation/anchor.svg", "Anchor", ObjectKind::Tool, 0.9f},
      {"wheelbarrow", "unsorted/carretta_da_cantiere.svg", "Wheelbarrow", ObjectKind::Tool, 1.4f},
      {"drum", "recreation/music/africandrum_benji_park2.svg", "Drum", ObjectKind::Instrument, 0.55f},
      {"horn", "recreation/music/french_horn_ganson.svg", "Horn", ObjectKind::Instrument, 0.5f},
      {"guitar", "recreation/music/guitar_jarno_vasamaa1.svg", "Guitar", ObjectKind::Instrument, 1.0f},
      {"harp", "recreation/music/harp2_ganson.svg", "Harp", ObjectKind::Instrument, 1.0f},
      {"maracas", "recreation/music/maracas_ganson.svg", "Maracas", ObjectKind::Instrument, 0.25f},
      {"trumpet", "recreation/music/trumpet_b_flat_colour_ganso.svg", "Trumpet", ObjectKind::Instrument, 0.5f},
      {"violin", "recreation/music/violin_colour_ganson.svg", "Violin", ObjectKind::Instrument, 0.6f},
      {"record", "recreation/music/45_rpm_record_gerald_g._02.svg", "Record", ObjectKind::Instrument, 0.18f},
      {"beach_ball", "recreation/toys/beach_ball_01.svg", "Beach Ball", ObjectKind::Toy, 0.4f},
      {"boomerang", "recreation/toys/boomerang_01.svg", "Boomerang", ObjectKind::Toy, 0.4f},
      {"toy_train", "recreation/toys/kiddy_train_orlando_kara_.svg", "Toy Train", ObjectKind::Toy, 0.3f},
      {"rubber_duck", "recreation/toys/rubber_duck1_ganson.svg", "Rubber Duck", ObjectKind::Toy, 0.1f},
      {"puzzle_cube", "recreation/toys/rubik.svg", "Puzzle Cube", ObjectKind::Toy, 0.06f},
      {"teddy_bear", "recreation/toys/simple_teddy_bear_gerald_01.svg", "Teddy Bear", ObjectKind::Toy, 0.3f},
      {"football", "recreation/toys/soccer_ball_ganson.svg", "Football", ObjectKind::Toy, 0.22f},
      {"paper_plane", "recreation/toys/toy_paper_plane_01.svg", "Paper Plane", ObjectKind::Toy, 0.25f},
      {"wagon", "recreation/toys/wagon_01.svg", "Wagon", ObjectKind::Toy, 0.9f},
      {"billiard_ball", "recreation/sports/8_ball_jarno_vasamaa.svg", "Billiard Ball", ObjectKind::Toy, 0.06f},
      {"glove", "recreation/sports/baseball_glove_ganson.svg", "Glove", ObjectKind::Clothing, 0.28f},
      {"top_hat", "people/clothing/hats/hat_-_clothing_nicu_bucu_05.svg", "Top Hat", ObjectKind::Clothing, 0.3f},
      {"cap", "people/clothing/hats/baseball_cap_ganson.svg", "Cap", ObjectKind::Clothing, 0.28f},
      {"sombrero", "people/clothing/hats/sombrero_dave_pena_01.svg", "Sombrero", ObjectKind::Clothing, 0.55f},
      {"boot", "people/clothing/hiking_boot_jarno_vasama_.svg", "Boot", ObjectKind::Clothing, 0.3f},
      {"ice_skate", "people/clothing/pattino_architetto_franc_01.svg", "Ice Skate", ObjectKind::Clothing, 0.32f},
      {"sunglasses", "people/clothing/sunglasses_01.svg", "Sunglasses", ObjectKind::Clothing, 0.15f},
      {"t_shirt", "people/clothing/t-shirt_03.svg", "T-Shirt", ObjectKind::Clothing, 0.7f},
      {"bow_tie", "people/clothing/tie_-_clothing_nicu_bucu_01.svg", "Bow Tie", ObjectKind::Clothing, 0.14f},
      {"shorts", "people/clothing/wild_summer_shorts_natha_01.svg", "Shorts", ObjectKind::Clothing, 0.55f},
      {"socks", "unsorted/calzettoni.svg", "Socks", ObjectKind::Clothing, 0.45f},
      {"handbag", "unsorted/borsetta.svg", "Handbag", ObjectKind::Clothing, 0.35f},
      {"acorn", "plants/acorn_jonathan_dietrich_01.svg", "Acorn", ObjectKind::Plant, 0.03f},
      {"cactus", "plants/cacuts_01.svg", "Cactus", ObjectKind::Plant, 0.35f},
      {"daffodil", "plants/daffodil_jonathan_dietri_01.svg", "Daffodil", ObjectKind::Plant, 0.35f},
      {"leaf", "plants/fall_coloured_leaf_geral_01.svg", "Maple Leaf", ObjectKind::Plant, 0.12f},
      {"flower_pot", "plants/flowers/flowerandpot_daniel_ste_r.svg", "Flower Pot", ObjectKind::Plant, 0.3f},
      {"tulips", "plants/flowers/tulips_ganson.svg", "Tulips", ObjectKind::Plant, 0.4f},
      {"toadstool", "plants/mushroom.svg", "Toadstool", ObjectKind::Plant, 0.12f},
      {"clover", "plants/shamrock_for_march_natha_01.svg", "Clover", ObjectKind::Plant, 0.06f},
      {"chair", "buildings/furniture/sedia_in_legno_architett_01.svg", "Chair", ObjectKind::Household, 0.9f},
      {"basket", "containers/cesto_architetto_frances_01.svg", "Basket", ObjectKind::Household, 0.35f},
      {"waste_bin", "office/cestino_vuoto_architetto_01.svg", "Waste Bin", ObjectKind::Household, 0.35f},
      {"paper_clip", "office/clips_architetto_frances_01.svg", "Paper Clip", ObjectKind::Household, 0.04f},
      {"envelope", "office/envelope_01.svg", "Envelope", ObjectKind::Household, 0.22f},
      {"eraser", "office/eraser.svg", "Eraser", ObjectKind::Household, 0.06f},
      {"wool", "office/lana_architetto_francesc_01.svg", "Ball of Wool", ObjectKind::Household, 0.1f},
      {"lamp", "office/liberty_architetto_franc_01.svg", "Lamp", ObjectKind::Household, 0.5f},
      {"mailbox", "office/mailbox2.svg", "Mailbox", ObjectKind::Household, 0.5f},
      {"megaphone", "office/megaphone_nicu_buculei_01.svg", "Megaphone", ObjectKind::Household, 0.4f},
      {"quill", "office/pen_01.svg", "Quill", ObjectKind::Household, 0.28f},
      {"stapler", "office/pinzatrice_rollandin_arc_01.svg", "Stapler", ObjectKind::Household, 0.16f},
      {"alarm_clock", "signs_and_symbols/clocks/alarm_clock_mike_powers_.svg", "Alarm Clock", ObjectKind::Household, 0.15f},
      {"candle", "unsorted/candela.svg", "Candle", ObjectKind::Household, 0.25f},
      {"suitcase", "transportation/little_tan_suitcase_jona_.svg", "Suitcase", ObjectKind::Household, 0.6f},
      {"bells", "recreation/holiday/christmas/jingle_bells_01.svg", "Bells", ObjectKind::Household, 0.25f},
      {"bicycle", "transportation/vehicles/bicycle_01.svg", "Bicycle", ObjectKind::Vehicle, 1.75f},
      {"sailing_boat", "transportation/boating/boat_jarno_vasamaa_.svg", "Sailing Boat", ObjectKind::Vehicle, 8.0f},
      {"bus", "transportation/bus1_jarno_vasamaa_01.svg", "Bus", ObjectKind::Vehicle, 12.0f},
      {"motorbike", "transportation/motorcycle_jarno_vasama_.svg", "Motorbike", ObjectKind::Vehicle, 2.1f},
      {"balloon", "transportation/pallone_aerestatico_arch_01.svg", "Balloon", ObjectKind::Vehicle, 20.0f},
      {"lorry", "transportation/truck_jarno_vasamaa1.svg", "Lorry", ObjectKind::Vehicle, 9.0f},
      {"aeroplane", "transportation/vehicles/aircraft_jarno_vasamaa2.svg", "Aeroplane", ObjectKind::Vehicle, 30.0f},
      {"car", "transportation/vehicles/car.svg", "Car", ObjectKind::Vehicle, 4.2f},
      {"rocket", "transportation/vehicles/rocket.svg", "Rocket", ObjectKind::Vehicle, 30.0f},
      {"sledge", "transportation/vehicles/sledge_01.svg", "Sledge", ObjectKind::Vehicle, 0.9f},
      {"tractor", "transportation/vehicles/trattore_architetto_fran_01.svg", "Tractor", ObjectKind::Vehicle, 3.5f},
  };
  // clang-format on
  return objects;
}

// Built once and shared in the same way as Objects(), as a static vector returned by reference.
// Every entry here leaves the display name as an empty string and none adds the trailing flag.
// Houses, trees, tents and furniture alike carry ObjectKind::Household, a few tools carry Tool and
// the drinks carry Food. Because of this, kind alone does not tell a house from a plate in this
// table. The size figures run from 0.08 for the tape measure to 20 for the lighthouse.
const std::vector<CatalogObject>& ObjectCatalog::Scenery() {
  // clang-format off
  static const std::vector<CatalogObject> scenery = {
      {"house_green", "buildings/homes/casa_verde_architetto_fr_01.svg", "", ObjectKind::Household, 8.0f},
      {"house_red", "buildings/homes/house.svg", "", ObjectKind::Household, 8.0f},
      {"house_yellow", "buildings/homes/house_christoph_brill_01.svg", "", ObjectKind::Household, 9.0f},
      {"cabin", "buildings/homes/home12.svg", "", ObjectKind::Household, 6.0f},
      {"lighthouse", "buildings/homes/lighthouse_matthew_gates_.svg", "", ObjectKind::Household, 20.0f},
      {"fir", "plants/trees/evergreen/simple_evergreen_with_highlights_01.svg", "", ObjectKind::Household, 8.0f},
      {"fruit_tree", "plants/trees/tree_whit_fruits_01.svg", "", ObjectKind::Household, 5.0f},
      {"oak", "plants/albero_architetto_france_01.svg", "", ObjectKind::Household, 12.0f},
      {"palm", "plants/trees/palmtree_b_r_kessels_.svg", "", ObjectKind::Household, 9.0f},
      {"igloo", "buildings/homes/home10.svg", "", ObjectKind::Household, 3.5f},
      {"tent", "buildings/homes/home11.svg", "", ObjectKind::Household, 2.5f},
      {"ladder", "unsorted/scala_doppia.svg", "", ObjectKind::Household, 1.6f},
      {"beach_set", "buildings/furniture/sedia_e_ombrelloni_archi_01.svg", "", ObjectKind::Household, 2.2f},
      {"trestle_table", "buildings/furniture/wooden_table_benji_park_01.svg", "", ObjectKind::Household, 1.5f},
      {"barrel", "buildings/furniture/wooden_barrel_petri_lumm_01.svg", "", ObjectKind::Household, 0.8f},
      {"cabinet", "buildings/furniture/mobile_architetto_france_01.svg", "", ObjectKind::Household, 1.0f},
      {"plate", "food/large_plate.svg", "", ObjectKind::Household, 0.27f},
      {"bowl", "food/bowl_chaspo_.svg", "", ObjectKind::Household, 0.24f},
      {"books", "education/books/stack_of_books_01.svg", "", ObjectKind::Household, 0.3f},
      {"books_tall", "education/books/stack_of_books_taller_ga_.svg", "", ObjectKind::Household, 0.34f},
      {"box_open", "containers/open_box_juliane_krug_r.svg", "", ObjectKind::Household, 0.5f},
      {"box_books", "office/box_with_folders_nicu_bu_01.svg", "", ObjectKind::Household, 0.45f},
      {"box_closed", "containers/closed_box_juliane_krug_.svg", "", ObjectKind::Household, 0.55f},
      {"beach_bag", "containers/borsa_estiva_architetto__01.svg", "", ObjectKind::Household, 0.45f},
      {"work_lamp", "unsorted/lampada_da_cantiere.svg", "", ObjectKind::Household, 0.45f},
      {"tape_measure", "unsorted/metro_avvolgibile.svg", "", ObjectKind::Tool, 0.08f},
      {"wine", "food/beverages/alcohol/bottiglia_di_vino_pregi_01.svg", "", ObjectKind::Food, 0.3f},
      {"bowsaw", "plants/trees/bowsaw_benji_park_01.svg", "", ObjectKind::Tool, 0.75f},
      {"drill", "tools/drill_peterm_.svg", "", ObjectKind::Tool, 0.25f},
      {"screwdriver", "tools/screwdriver_peterm_.svg", "", ObjectKind::Tool, 0.2f},
      {"axe", "tools/axe_peterm_.svg", "", ObjectKind::Tool, 0.7f},
      {"roller", "tools/brush_roller_costea_bogd_01.svg", "", ObjectKind::Tool, 0.35f},
      {"cultivator", "tools/cultivator_benji_park_01.svg", "", ObjectKind::Tool, 0.4f},
      {"spirit_level", "tools/livella_architetto_franc_01.svg", "", ObjectKind::Tool, 0.6f},
      {"pots", "tools/scolapasta_e_pentola_arc_01.svg", "", ObjectKind::Household, 0.45f},
      {"scrub_brush", "tools/scrub_brush_michael_moor_.svg", "", ObjectKind::Household, 0.2f},
      {"telescope", "tools/telescope_01.svg", "", ObjectKind::Tool, 1.4f},
      {"loppers", "tools/bypasslopper_benji_park_01.svg", "", ObjectKind::Tool, 0.7f},
      {"mincer", "tools/meatgrinder_benji_park_.svg", "", ObjectKind::Household, 0.3f},
      {"bottle", "food/beverages/bottled_drink.svg", "", ObjectKind::Food, 0.25f},
      {"glass", "food/beverages/glass.svg", "", ObjectKind::Household, 0.12f},
      {"sand_castle", "recreation/sand_castle_nathan_hawke_01.svg", "", ObjectKind::Toy, 0.5f},
      {"knitting", "recreation/knitting.svg", "", ObjectKind::Household, 0.3f},
  };
  // clang-format on
  return scenery;
}

// A linear search by exact id, first through every object and then through every scenery entry,
// returning at the first match. If an id were listed in both tables, the object entry would win;
// within one table, the earliest entry would win. An unknown id costs one comparison per entry of
// both tables before nullptr comes back. A found pointer points into a static table, so callers
// may keep it for the life of the program.
const CatalogObject* ObjectCatalog::Find(const std::string& id) {
  // The braced list forms a std::initializer_list of two table pointers, so calling Find builds
  // both tables here if they were not built before.
  for (const std::vector<CatalogObject>* list : {&Objects(), &Scenery()}) {
    for (const CatalogObject& object : *list) {
      // The comparison is exact and case-sensitive: "Owl" or "owl " does not match the entry
      // "owl", and neither does the display name "Fried Egg" match the id "fried_egg".
      if (id == object.id) return &object;
    }
  }
  // Reached only when neither table holds the id, after every entry of both has been compared.
  return nullptr;
}

// For callers that need the entry to exist: it runs the same lookup as Find, but turns a miss into
// a std::runtime_error whose message quotes the id. For example, Get("unicorn") throws with the
// message: no drawing "unicorn" in the object list or the scenery.
const CatalogObject& ObjectCatalog::Get(const std::string& id) {
  const CatalogObject* object = Find(id);
  if (!object) throw std::runtime_error("no drawing \"" + id + "\" in the object list or the scenery");
  // Reached only with a non-null pointer, so the reference returned refers into one of the static
  // tables for the rest of the program.
  return *object;
}

// Maps each of the nine ObjectKind values named in the switch to a lower-case English word, for
// example ObjectKind::Instrument to "instrument". The results are string literals with static
// storage, so the caller never frees them and may keep the pointer.
const char* ObjectCatalog::KindName(ObjectKind kind) {
  // There is no default label, so with every listed enumerator handled, a compiler that warns on
  // unhandled enumerators will point here when a new kind is added to ObjectKind.
  switch (kind) {
    case ObjectKind::Animal:
      return "animal";
    case ObjectKind::Food:
      return "food";
    case ObjectKind::Tool:
      return "tool";
    case ObjectKind::Toy:
      return "toy";
    case ObjectKind::Instrument:
      return "instrument";
    case ObjectKind::Plant:
      return "plant";
    case ObjectKind::Clothing:
      return "clothing";
    case ObjectKind::Vehicle:
      return "vehicle";
    case ObjectKind::Household:
      return "household";
  }
  // Reached only by a value that is none of the listed enumerators, such as one cast from an
  // integer. It gives back an empty string rather than throwing.
  return "";
}

}  // namespace Datagen
