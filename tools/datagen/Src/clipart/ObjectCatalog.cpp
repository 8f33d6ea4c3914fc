#include "clipart/ObjectCatalog.h"

#include <stdexcept>

namespace Datagen {

const std::vector<CatalogObject>& ObjectCatalog::Objects() {
  // clang-format off
  static const std::vector<CatalogObject> objects = {
      {"owl", "animals/birds/gufo_civetta_architetto__01.svg", "Owl", ObjectKind::Animal, true},
      {"swan", "animals/birds/cigno_di_spalle_architet_01.svg", "Swan", ObjectKind::Animal},
      {"penguin", "animals/birds/emperor_penguin_ralf_ste_01.svg", "Penguin", ObjectKind::Animal},
      {"flamingo", "animals/birds/flamand_jean-victor_bali_01.svg", "Flamingo", ObjectKind::Animal},
      {"rooster", "animals/birds/gallo_di_profilo_archite_01.svg", "Rooster", ObjectKind::Animal},
      {"seagull", "animals/birds/gull_marcelo_staudt_01.svg", "Seagull", ObjectKind::Animal, true},
      {"puffin", "animals/birds/puffin-md.svg", "Puffin", ObjectKind::Animal, true},
      {"crow", "animals/birds/crow_01.svg", "Crow", ObjectKind::Animal, true},
      {"turkey", "animals/birds/pollo_architetto_frances_01.svg", "Turkey", ObjectKind::Animal},
      {"pigeon", "unsorted/Colombo.svg", "Pigeon", ObjectKind::Animal, true},
      {"lion", "animals/mammals/big_cats/leone_01_architetto_fran_01.svg", "Lion", ObjectKind::Animal},
      {"tiger", "animals/mammals/big_cats/tigre04_architetto_franc_01.svg", "Tiger", ObjectKind::Animal},
      {"kangaroo", "animals/mammals/canguro_architetto_franc_01.svg", "Kangaroo", ObjectKind::Animal},
      {"rabbit", "animals/mammals/coniglio_architetto_fran_01.svg", "Rabbit", ObjectKind::Animal},
      {"dog", "animals/mammals/dog_06_drawn_with_strai_01.svg", "Dog", ObjectKind::Animal},
      {"elephant", "animals/mammals/elefante01_architetto_fr_01.svg", "Elephant", ObjectKind::Animal},
      {"horse", "animals/mammals/horses/cavallo_architetto_franc_06.svg", "Horse", ObjectKind::Animal},
      {"cat", "animals/mammals/housecats/gatto_cat_architetto_fra_03.svg", "Cat", ObjectKind::Animal},
      {"sheep", "animals/mammals/sheep-md-v0.1.svg", "Sheep", ObjectKind::Animal},
      {"pig", "animals/mammals/pig_marcelo_caiafa1.svg", "Pig", ObjectKind::Animal},
      {"dolphin", "animals/mammals/dolphin_enrique_meza_c_02.svg", "Dolphin", ObjectKind::Animal},
      {"armadillo", "animals/armadillo_architetto_fra_01.svg", "Armadillo", ObjectKind::Animal},
      {"lizard", "animals/az-lizard_benji_park_01.svg", "Lizard", ObjectKind::Animal},
      {"frog", "animals/rana01_architetto_france_01.svg", "Frog", ObjectKind::Animal},
      {"walrus", "animals/seal_sek_.svg", "Walrus", ObjectKind::Animal},
      {"goldfish", "animals/fish/pescetto_arancione_archi_01.svg", "Goldfish", ObjectKind::Animal},
      {"bee", "animals/bugs/bee.svg", "Bee", ObjectKind::Animal, true},
      {"ladybird", "animals/bugs/bug_nicu_buculei_01.svg", "Ladybird", ObjectKind::Animal},
      {"butterfly", "animals/bugs/farfalla_butterfly_fra1.svg", "Butterfly", ObjectKind::Animal, true},
      {"grasshopper", "animals/bugs/cavalletta_architetto_fr_01.svg", "Grasshopper", ObjectKind::Animal},
      {"dragonfly", "animals/bugs/libellula_architetto_fra_01.svg", "Dragonfly", ObjectKind::Animal, true},
      {"snail", "animals/bugs/lumaca_architetto_france_01.svg", "Snail", ObjectKind::Animal},
      {"spider", "animals/bugs/ragnetto_incazzato_archi_01.svg", "Spider", ObjectKind::Animal},
      {"scorpion", "animals/scorpion-md-v0.1.svg", "Scorpion", ObjectKind::Animal},
      {"apple", "food/apple_bitten_dan_gerhard_01.svg", "Apple", ObjectKind::Food},
      {"banana", "food/fruit/banana.svg", "Banana", ObjectKind::Food},
      {"cherries", "food/fruit/cherries.svg", "Cherries", ObjectKind::Food},
      {"grapes", "food/fruit/grapes_simple.svg", "Grapes", ObjectKind::Food},
      {"lemon", "food/fruit/lemon.svg", "Lemon", ObjectKind::Food},
      {"orange", "food/fruit/orange_dave_pena_01.svg", "Orange", ObjectKind::Food},
      {"pear", "food/fruit/pear_simple.svg", "Pear", ObjectKind::Food},
      {"pineapple", "food/fruit/pineapple.svg", "Pineapple", ObjectKind::Food},
      {"strawberry", "food/fruit/strawberry.svg", "Strawberry", ObjectKind::Food},
      {"watermelon", "food/fruit/watermelon_simple.svg", "Watermelon", ObjectKind::Food},
      {"burger", "food/meats_and_eggs/burger_http_www.treebui_r.svg", "Burger", ObjectKind::Food},
      {"fried_egg", "food/meats_and_eggs/fried_egg.svg", "Fried Egg", ObjectKind::Food},
      {"hot_dog", "food/meats_and_eggs/hot_dog_juliane_krug_r.svg", "Hot Dog", ObjectKind::Food},
      {"pizza", "food/pizza_cheese.svg", "Pizza", ObjectKind::Food},
      {"garlic", "food/vegetables/aglio_architetto_frances_01.svg", "Garlic", ObjectKind::Food},
      {"corn", "food/vegetables/pannocchia_di_gran_turc_01.svg", "Corn Cob", ObjectKind::Food},
      {"carrot", "food/vegetables/what_s_up_doc_01.svg", "Carrot", ObjectKind::Food},
      {"pumpkin", "food/zucca_architetto_frances_01.svg", "Pumpkin", ObjectKind::Food},
      {"cupcake", "food/desserts/muffin_jean_victor_balin_.svg", "Cupcake", ObjectKind::Food},
      {"pie", "food/desserts/pie_cherry.svg", "Cherry Pie", ObjectKind::Food},
      {"fries", "food/french_fries_juliane_kr_r.svg", "Chips", ObjectKind::Food},
      {"ice_lolly", "food/desserts/glace_01_jean-victor_bal_01.svg", "Ice Lolly", ObjectKind::Food},
      {"ice_cream", "food/desserts/cone3_ganson.svg", "Ice Cream", ObjectKind::Food},
      {"cake", "food/desserts/birthday_cake.svg", "Cake", ObjectKind::Food},
      {"candy_cane", "food/desserts/candy_10.svg", "Candy Cane", ObjectKind::Food},
      {"lollipop", "food/desserts/candy_30.svg", "Lollipop", ObjectKind::Food},
      {"sweet", "food/desserts/candy_02.svg", "Sweet", ObjectKind::Food},
      {"cheese", "food/dairy/cheese_01.svg", "Cheese", ObjectKind::Food},
      {"croissant", "food/breads_and_carbs/croissant_gerald_g._01.svg", "Croissant", ObjectKind::Food},
      {"pretzel", "food/breads_and_carbs/pretzel_01.svg", "Pretzel", ObjectKind::Food},
      {"bread", "food/breads_and_carbs/bread_01.svg", "Bread", ObjectKind::Food},
      {"pancakes", "food/breads_and_carbs/pancakes_berries.svg", "Pancakes", ObjectKind::Food},
      {"milk", "food/beverages/milk_ganson.svg", "Milk", ObjectKind::Food},
      {"juice", "food/beverages/apple_juice_box.svg", "Juice Box", ObjectKind::Food},
      {"can", "food/beverages/pop_can.svg", "Drink Can", ObjectKind::Food},
      {"teapot", "food/beverages/teapot_ganson.svg", "Teapot", ObjectKind::Household},
      {"teacup", "food/beverages/teacup_ganson.svg", "Teacup", ObjectKind::Household},
      {"mug", "food/beverages/coffee_ganson.svg", "Mug", ObjectKind::Household},
      {"binoculars", "tools/binocolo_bn_architetto_f_01.svg", "Binoculars", ObjectKind::Tool},
      {"anvil", "tools/blacksmith_anvil_ganson.svg", "Anvil", ObjectKind::Tool},
      {"vacuum", "tools/blue_vacuum_cleaner_jaim_01.svg", "Hoover", ObjectKind::Household},
      {"broom", "tools/broom_nicu_buculei_01.svg", "Broom", ObjectKind::Household},
      {"magnet", "tools/calamita_architetto_fran_01.svg", "Magnet", ObjectKind::Tool},
      {"key", "tools/chiave_architetto_france_01.svg", "Key", ObjectKind::Tool},
      {"hammer", "tools/construction_hammer_jon__01.svg", "Hammer", ObjectKind::Tool},
      {"camera", "tools/digital_camera_nicu_bucu_01.svg", "Camera", ObjectKind::Household},
      {"iron", "tools/ferro_da_stiro_architett_01.svg", "Iron", ObjectKind::Household},
      {"shears", "tools/hedgeshear_benji_park_01.svg", "Shears", ObjectKind::Tool},
      {"lantern", "tools/hurricane_lamp_ganson.svg", "Lantern", ObjectKind::Household},
      {"rake", "tools/leafrake_benji_park_01.svg", "Rake", ObjectKind::Tool},
      {"padlock", "tools/lock.svg", "Padlock", ObjectKind::Tool},
      {"magnifier", "tools/magnifing_glass_gino_riv_01.svg", "Magnifier", ObjectKind::Tool},
      {"paintbrush", "tools/paint_brush_costea_bogda_01.svg", "Paintbrush", ObjectKind::Tool},
      {"pan", "tools/pan_frouke_01.svg", "Frying Pan", ObjectKind::Household},
      {"pencil", "tools/pencil_benji_park_01.svg", "Pencil", ObjectKind::Tool},
      {"shovel", "tools/roundpointshovel_benji_p_01.svg", "Shovel", ObjectKind::Tool},
      {"scissors", "tools/scissors.svg", "Scissors", ObjectKind::Tool},
      {"bucket", "tools/secchio_e_spugna_archite_01.svg", "Bucket", ObjectKind::Household},
      {"toothbrush", "tools/toothbrush_and_paste_ganson.svg", "Toothbrush", ObjectKind::Household},
      {"trowel", "tools/trowel_benji_park_01.svg", "Trowel", ObjectKind::Tool},
      {"umbrella", "tools/umbrella.svg", "Umbrella", ObjectKind::Household},
      {"saw", "tools/utensile_sega_architetto_01.svg", "Saw", ObjectKind::Tool},
      {"spanner", "tools/utensili_chiave_e_cacci_01.svg", "Spanner", ObjectKind::Tool},
      {"anchor", "transportation/anchor.svg", "Anchor", ObjectKind::Tool},
      {"wheelbarrow", "unsorted/carretta_da_cantiere.svg", "Wheelbarrow", ObjectKind::Tool},
      {"drum", "recreation/music/africandrum_benji_park2.svg", "Drum", ObjectKind::Instrument},
      {"horn", "recreation/music/french_horn_ganson.svg", "Horn", ObjectKind::Instrument},
      {"guitar", "recreation/music/guitar_jarno_vasamaa1.svg", "Guitar", ObjectKind::Instrument},
      {"harp", "recreation/music/harp2_ganson.svg", "Harp", ObjectKind::Instrument},
      {"maracas", "recreation/music/maracas_ganson.svg", "Maracas", ObjectKind::Instrument},
      {"trumpet", "recreation/music/trumpet_b_flat_colour_ganso.svg", "Trumpet", ObjectKind::Instrument},
      {"violin", "recreation/music/violin_colour_ganson.svg", "Violin", ObjectKind::Instrument},
      {"record", "recreation/music/45_rpm_record_gerald_g._02.svg", "Record", ObjectKind::Instrument},
      {"beach_ball", "recreation/toys/beach_ball_01.svg", "Beach Ball", ObjectKind::Toy},
      {"boomerang", "recreation/toys/boomerang_01.svg", "Boomerang", ObjectKind::Toy},
      {"toy_train", "recreation/toys/kiddy_train_orlando_kara_.svg", "Toy Train", ObjectKind::Toy},
      {"rubber_duck", "recreation/toys/rubber_duck1_ganson.svg", "Rubber Duck", ObjectKind::Toy},
      {"puzzle_cube", "recreation/toys/rubik.svg", "Puzzle Cube", ObjectKind::Toy},
      {"teddy_bear", "recreation/toys/simple_teddy_bear_gerald_01.svg", "Teddy Bear", ObjectKind::Toy},
      {"football", "recreation/toys/soccer_ball_ganson.svg", "Football", ObjectKind::Toy},
      {"paper_plane", "recreation/toys/toy_paper_plane_01.svg", "Paper Plane", ObjectKind::Toy},
      {"wagon", "recreation/toys/wagon_01.svg", "Wagon", ObjectKind::Toy},
      {"billiard_ball", "recreation/sports/8_ball_jarno_vasamaa.svg", "Billiard Ball", ObjectKind::Toy},
      {"glove", "recreation/sports/baseball_glove_ganson.svg", "Glove", ObjectKind::Clothing},
      {"top_hat", "people/clothing/hats/hat_-_clothing_nicu_bucu_05.svg", "Top Hat", ObjectKind::Clothing},
      {"cap", "people/clothing/hats/baseball_cap_ganson.svg", "Cap", ObjectKind::Clothing},
      {"sombrero", "people/clothing/hats/sombrero_dave_pena_01.svg", "Sombrero", ObjectKind::Clothing},
      {"boot", "people/clothing/hiking_boot_jarno_vasama_.svg", "Boot", ObjectKind::Clothing},
      {"ice_skate", "people/clothing/pattino_architetto_franc_01.svg", "Ice Skate", ObjectKind::Clothing},
      {"sunglasses", "people/clothing/sunglasses_01.svg", "Sunglasses", ObjectKind::Clothing},
      {"t_shirt", "people/clothing/t-shirt_03.svg", "T-Shirt", ObjectKind::Clothing},
      {"bow_tie", "people/clothing/tie_-_clothing_nicu_bucu_01.svg", "Bow Tie", ObjectKind::Clothing},
      {"shorts", "people/clothing/wild_summer_shorts_natha_01.svg", "Shorts", ObjectKind::Clothing},
      {"socks", "unsorted/calzettoni.svg", "Socks", ObjectKind::Clothing},
      {"handbag", "unsorted/borsetta.svg", "Handbag", ObjectKind::Clothing},
      {"acorn", "plants/acorn_jonathan_dietrich_01.svg", "Acorn", ObjectKind::Plant},
      {"cactus", "plants/cacuts_01.svg", "Cactus", ObjectKind::Plant},
      {"daffodil", "plants/daffodil_jonathan_dietri_01.svg", "Daffodil", ObjectKind::Plant},
      {"leaf", "plants/fall_coloured_leaf_geral_01.svg", "Maple Leaf", ObjectKind::Plant},
      {"flower_pot", "plants/flowers/flowerandpot_daniel_ste_r.svg", "Flower Pot", ObjectKind::Plant},
      {"tulips", "plants/flowers/tulips_ganson.svg", "Tulips", ObjectKind::Plant},
      {"toadstool", "plants/mushroom.svg", "Toadstool", ObjectKind::Plant},
      {"clover", "plants/shamrock_for_march_natha_01.svg", "Clover", ObjectKind::Plant},
      {"chair", "buildings/furniture/sedia_in_legno_architett_01.svg", "Chair", ObjectKind::Household},
      {"basket", "containers/cesto_architetto_frances_01.svg", "Basket", ObjectKind::Household},
      {"waste_bin", "office/cestino_vuoto_architetto_01.svg", "Waste Bin", ObjectKind::Household},
      {"paper_clip", "office/clips_architetto_frances_01.svg", "Paper Clip", ObjectKind::Household},
      {"envelope", "office/envelope_01.svg", "Envelope", ObjectKind::Household},
      {"eraser", "office/eraser.svg", "Eraser", ObjectKind::Household},
      {"wool", "office/lana_architetto_francesc_01.svg", "Ball of Wool", ObjectKind::Household},
      {"lamp", "office/liberty_architetto_franc_01.svg", "Lamp", ObjectKind::Household},
      {"mailbox", "office/mailbox2.svg", "Mailbox", ObjectKind::Household},
      {"megaphone", "office/megaphone_nicu_buculei_01.svg", "Megaphone", ObjectKind::Household},
      {"quill", "office/pen_01.svg", "Quill", ObjectKind::Household},
      {"stapler", "office/pinzatrice_rollandin_arc_01.svg", "Stapler", ObjectKind::Household},
      {"alarm_clock", "signs_and_symbols/clocks/alarm_clock_mike_powers_.svg", "Alarm Clock", ObjectKind::Household},
      {"candle", "unsorted/candela.svg", "Candle", ObjectKind::Household},
      {"suitcase", "transportation/little_tan_suitcase_jona_.svg", "Suitcase", ObjectKind::Household},
      {"bells", "recreation/holiday/christmas/jingle_bells_01.svg", "Bells", ObjectKind::Household},
      {"bicycle", "transportation/vehicles/bicycle_01.svg", "Bicycle", ObjectKind::Vehicle},
      {"sailing_boat", "transportation/boating/boat_jarno_vasamaa_.svg", "Sailing Boat", ObjectKind::Vehicle},
      {"bus", "transportation/bus1_jarno_vasamaa_01.svg", "Bus", ObjectKind::Vehicle},
      {"motorbike", "transportation/motorcycle_jarno_vasama_.svg", "Motorbike", ObjectKind::Vehicle},
      {"balloon", "transportation/pallone_aerestatico_arch_01.svg", "Balloon", ObjectKind::Vehicle},
      {"lorry", "transportation/truck_jarno_vasamaa1.svg", "Lorry", ObjectKind::Vehicle},
      {"aeroplane", "transportation/vehicles/aircraft_jarno_vasamaa2.svg", "Aeroplane", ObjectKind::Vehicle},
      {"car", "transportation/vehicles/car.svg", "Car", ObjectKind::Vehicle},
      {"rocket", "transportation/vehicles/rocket.svg", "Rocket", ObjectKind::Vehicle},
      {"sledge", "transportation/vehicles/sledge_01.svg", "Sledge", ObjectKind::Vehicle},
      {"tractor", "transportation/vehicles/trattore_architetto_fran_01.svg", "Tractor", ObjectKind::Vehicle},
  };
  // clang-format on
  return objects;
}

const std::vector<CatalogObject>& ObjectCatalog::Scenery() {
  // clang-format off
  static const std::vector<CatalogObject> scenery = {
      {"house_green", "buildings/homes/casa_verde_architetto_fr_01.svg", "", ObjectKind::Household},
      {"house_red", "buildings/homes/house.svg", "", ObjectKind::Household},
      {"house_yellow", "buildings/homes/house_christoph_brill_01.svg", "", ObjectKind::Household},
      {"cabin", "buildings/homes/home12.svg", "", ObjectKind::Household},
      {"hut", "buildings/homes/lowtec_house_christoph_b_01.svg", "", ObjectKind::Household},
      {"lighthouse", "buildings/homes/lighthouse_matthew_gates_.svg", "", ObjectKind::Household},
      {"fir", "plants/trees/evergreen/simple_evergreen_with_highlights_01.svg", "", ObjectKind::Household},
      {"fruit_tree", "plants/trees/tree_whit_fruits_01.svg", "", ObjectKind::Household},
      {"oak", "plants/albero_architetto_france_01.svg", "", ObjectKind::Household},
      {"palm", "plants/trees/palmtree_b_r_kessels_.svg", "", ObjectKind::Household},
      {"igloo", "buildings/homes/home10.svg", "", ObjectKind::Household},
      {"tent", "buildings/homes/home11.svg", "", ObjectKind::Household},
  };
  // clang-format on
  return scenery;
}

const CatalogObject* ObjectCatalog::Find(const std::string& id) {
  for (const std::vector<CatalogObject>* list : {&Objects(), &Scenery()}) {
    for (const CatalogObject& object : *list) {
      if (id == object.id) return &object;
    }
  }
  return nullptr;
}

const CatalogObject& ObjectCatalog::Get(const std::string& id) {
  const CatalogObject* object = Find(id);
  if (!object) throw std::runtime_error("no drawing \"" + id + "\" in the object list or the scenery");
  return *object;
}

const char* ObjectCatalog::KindName(ObjectKind kind) {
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
  return "";
}

}  // namespace Datagen
