-- Test and demo schema of the business system: the 231 tables that the tool
-- expects, sample rows in each and four sequences. Run as the schema's owner,
-- with that schema first on the search path. Unquoted names are stored in
-- lower case, as the driver expects.
-- No foreign keys, serials or triggers: tests add their own constraints.
-- Sample rows use codes 9001 to 9003 and names 'Amostra N', which the base
-- data never uses.

-- The file is UTF-8, whatever the client's locale.
set client_encoding = 'UTF8';

-- Tables that the initialization updates or prunes in place.

create table CFG (
    COD     integer primary key,
    VER_DAD varchar(40),
    VER_REL varchar(40)
);
insert into CFG (COD, VER_DAD, VER_REL) values
    (1, '1', '5'),
    (2, '1.9', '5.3');

create table FIL (
    COD     integer primary key,
    NME     varchar(60),
    DTA_CAD date
);
insert into FIL (COD, NME, DTA_CAD) values
    (1, 'Filial Amostra 1', date '2001-03-15'),
    (2, 'Filial Amostra 2', date '2015-07-01'),
    (3, 'Filial Amostra 3', date '2020-11-30');

create table PRM_GER (
    FIL_COD integer primary key,
    ASS_ORD varchar(3),
    ASS_PED varchar(3)
);
insert into PRM_GER (FIL_COD, ASS_ORD, ASS_PED) values
    (1, 'Sim', 'Não'),
    (2, 'Não', 'Sim');

create table USU (
    IDT varchar(15) primary key,
    NME varchar(60)
);
insert into USU (IDT, NME) values
    ('SUPORTE', 'Suporte'),
    ('CELVORO', 'Celvoro'),
    ('MARIA', 'Maria'),
    ('JOAO', 'João');

create table USU_ACE (
    USU_IDT varchar(15),
    COD     integer,
    NME     varchar(60),
    primary key (USU_IDT, COD)
);
insert into USU_ACE (USU_IDT, COD, NME) values
    ('SUPORTE', 9001, 'Amostra 1'),
    ('SUPORTE', 9002, 'Amostra 2'),
    ('CELVORO', 9001, 'Amostra 1'),
    ('CELVORO', 9002, 'Amostra 2'),
    ('MARIA', 9001, 'Amostra 1'),
    ('MARIA', 9002, 'Amostra 2'),
    ('JOAO', 9001, 'Amostra 1'),
    ('JOAO', 9002, 'Amostra 2');

-- Container products (step 25).

create table PDT (
    FIL_COD integer,
    COD     integer,
    TPO_COD integer,
    NME     varchar(60),
    NCM     varchar(10),
    ORI_COD integer,
    UND_SGL varchar(2),
    LOC_COD integer,
    CTL_EST varchar(3),
    EXP     varchar(3),
    FOT     varchar(14),
    STA     varchar(7),
    PRP_COD integer,
    ITG_COD integer,
    primary key (FIL_COD, COD)
);
insert into PDT (FIL_COD, COD, TPO_COD, NME, NCM, ORI_COD, UND_SGL, LOC_COD, CTL_EST, EXP, FOT, STA,
                 PRP_COD, ITG_COD) values
    (1, 9001, 9001, 'Amostra 1', '0000.00.01', 9001, 'cx', 9001, 'Sim', 'Sim', 'Amostra', 'Ativo', 9001, 9001),
    (1, 9002, 9002, 'Amostra 2', '0000.00.02', 9002, 'cx', 9002, 'Sim', 'Sim', 'Amostra', 'Ativo', 9002, 9002),
    (1, 9003, 9003, 'Amostra 3', '0000.00.03', 9003, 'cx', 9003, 'Sim', 'Sim', 'Amostra', 'Inativo', 9003, 9003);

-- Tables that receive base data.

create table CID (
    COD     integer primary key,
    ITG_COD integer,
    IBGE    integer,
    NME     varchar(60),
    ETD_SGL varchar(2),
    PAI_COD integer,
    CEP     varchar(9),
    EXP     varchar(3),
    STA     varchar(7)
);
insert into CID (COD, ITG_COD, IBGE, NME, ETD_SGL, PAI_COD, CEP, EXP, STA) values
    (9001, 9001, 9999001, 'Amostra 1', 'AA', 9001, '99999-001', 'Sim', 'Ativo'),
    (9002, 9002, 9999002, 'Amostra 2', 'AB', 9002, '99999-002', 'Sim', 'Ativo'),
    (9003, 9003, 9999003, 'Amostra 3', 'AC', 9003, null, 'Sim', 'Inativo');

create table ANA (
    FIL_COD integer,
    COD     integer,
    NME     varchar(60),
    DCM     integer,
    MNM     numeric,
    MXM     numeric,
    EVO     varchar(5),
    MSC     varchar(6),
    HRQ     integer,
    STA     varchar(7),
    primary key (FIL_COD, COD)
);
insert into ANA (FIL_COD, COD, NME, DCM, MNM, MXM, EVO, MSC, HRQ, STA) values
    (1, 9001, 'Amostra 1', 1, 1.25, 2.75, 'Mais', 'Am', 9001, 'Ativo'),
    (1, 9002, 'Amostra 2', 2, 3.5, 4.5, 'Menos', null, 9002, 'Ativo'),
    (1, 9003, 'Amostra 3', 3, 0.1, 0.9, 'Mais', 'Am', 9003, 'Inativo');

create table CAL (
    FIL_COD integer,
    COD     integer,
    IMP     varchar(6),
    NME     varchar(60),
    DES     varchar(60),
    MNM     integer,
    MXM     integer,
    HRQ     integer,
    STA     varchar(7),
    primary key (FIL_COD, COD)
);
insert into CAL (FIL_COD, COD, IMP, NME, DES, MNM, MXM, HRQ, STA) values
    (1, 9001, 'Nome', 'Amostra 1', 'Amostra 1', 901, 902, 9001, 'Ativo'),
    (1, 9002, 'Código', null, 'Amostra 2', 903, 904, 9002, 'Ativo'),
    (1, 9003, 'Nome', 'Amostra 3', 'Amostra 3', null, null, 9003, 'Inativo');

create table CAT (
    FIL_COD integer,
    COD     integer,
    NME     varchar(60),
    FRC     varchar(3),
    HRQ     integer,
    STA     varchar(7),
    primary key (FIL_COD, COD)
);
insert into CAT (FIL_COD, COD, NME, FRC, HRQ, STA) values
    (1, 9001, 'Amostra 1', 'Sim', 9001, 'Ativo'),
    (1, 9002, 'Amostra 2', 'Não', 9002, 'Ativo'),
    (1, 9003, 'Amostra 3', 'Sim', 9003, 'Inativo');

create table CLA (
    FIL_COD integer,
    SGL     varchar(3),
    NME     varchar(60),
    STA     varchar(7),
    primary key (FIL_COD, SGL)
);
insert into CLA (FIL_COD, SGL, NME, STA) values
    (1, 'AM1', 'Amostra 1', 'Ativo'),
    (1, 'AM2', 'Amostra 2', 'Ativo'),
    (1, 'AM3', 'Amostra 3', 'Inativo');

create table DEF (
    FIL_COD integer,
    COD     integer,
    NME     varchar(60),
    PDD     varchar(3),
    EVO     varchar(3),
    HRQ     integer,
    STA     varchar(7),
    primary key (FIL_COD, COD)
);
insert into DEF (FIL_COD, COD, NME, PDD, EVO, HRQ, STA) values
    (1, 9001, 'Amostra 1', 'Sim', 'Sim', 9001, 'Ativo'),
    (1, 9002, 'Amostra 2', 'Não', 'Sim', 9002, 'Ativo'),
    (1, 9003, 'Amostra 3', 'Sim', 'Não', 9003, 'Inativo');

create table EBL (
    FIL_COD integer,
    COD     integer,
    NME     varchar(60),
    FOT     varchar(20),
    STA     varchar(7),
    primary key (FIL_COD, COD)
);
insert into EBL (FIL_COD, COD, NME, FOT, STA) values
    (1, 9001, 'Amostra 1', 'amostra1.jpg', 'Ativo'),
    (1, 9002, 'Amostra 2', null, 'Ativo'),
    (1, 9003, 'Amostra 3', 'amostra3.jpg', 'Inativo');

create table LOC (
    FIL_COD integer,
    COD     integer,
    NME     varchar(60),
    PAI     integer,
    NIV     integer,
    N1      integer,
    N2      integer,
    N3      integer,
    N4      integer,
    N5      integer,
    N6      integer,
    N7      integer,
    N8      integer,
    N9      integer,
    TPO     varchar(10),
    STA     varchar(7),
    primary key (FIL_COD, COD)
);
insert into LOC (FIL_COD, COD, NME, PAI, NIV, N1, N2, N3, N4, N5, N6, N7, N8, N9, TPO, STA) values
    (1, 9001, 'Amostra 1', 0, 1, 9, null, null, null, null, null, null, null, null, 'Título', null),
    (1, 9002, 'Amostra 2', 9001, 2, 9, 9002, null, null, null, null, null, null, null, 'Lançamento', 'Ativo'),
    (1, 9003, 'Amostra 3', 9001, 2, 9, 9003, null, null, null, null, null, null, null, 'Lançamento', 'Inativo');

create table MSC (
    FIL_COD integer,
    COD     integer,
    N1      integer,
    N2      integer,
    N3      integer,
    N4      integer,
    N5      integer,
    N6      integer,
    N7      integer,
    N8      integer,
    N9      integer,
    primary key (FIL_COD, COD)
);
insert into MSC (FIL_COD, COD, N1, N2, N3, N4, N5, N6, N7, N8, N9) values
    (1, 9001, 9, 8, 7, 6, 5, 4, 3, 2, 1),
    (1, 9002, 9, 8, 7, 6, null, null, null, null, null),
    (1, 9003, 9, null, null, null, null, null, null, null, null);

create table OPE (
    FIL_COD integer,
    COD     varchar(4),
    NME     varchar(60),
    MVT     varchar(7),
    IMP     varchar(3),
    EXP     varchar(3),
    DFR     varchar(3),
    FRL     varchar(3),
    VDD     varchar(3),
    TRA     varchar(3),
    STA     varchar(7),
    primary key (FIL_COD, COD)
);
insert into OPE (FIL_COD, COD, NME, MVT, IMP, EXP, DFR, FRL, VDD, TRA, STA) values
    (1, '9001', 'Amostra 1', 'Entrada', 'Sim', 'Sim', 'Sim', 'Sim', 'Sim', 'Sim', 'Ativo'),
    (1, '9002', 'Amostra 2', 'Saída', 'Não', 'Não', 'Não', 'Não', 'Não', 'Não', 'Ativo'),
    (1, '9003', 'Amostra 3', 'Saída', 'Sim', 'Não', 'Sim', 'Não', 'Sim', 'Não', 'Inativo');

create table OPE_CFOP (
    FIL_COD  integer,
    OPE_COD  varchar(4),
    CFOP_COD varchar(5),
    primary key (FIL_COD, OPE_COD, CFOP_COD)
);
insert into OPE_CFOP (FIL_COD, OPE_COD, CFOP_COD) values
    (1, '9001', '9.001'),
    (1, '9002', '9.002'),
    (1, '9003', '9.003');

create table PAI (
    COD   integer primary key,
    BACEN integer,
    NME   varchar(60),
    STA   varchar(7)
);
insert into PAI (COD, BACEN, NME, STA) values
    (9001, 9901, 'Amostra 1', 'Ativo'),
    (9002, 9902, 'Amostra 2', 'Ativo'),
    (9003, 9903, 'Amostra 3', 'Inativo');

create table POM (
    FIL_COD     integer,
    COD         integer,
    RAZ_SOC     varchar(60),
    NME_FAN     varchar(60),
    PRD_COD     integer,
    STA         varchar(7),
    CTL_VSM     varchar(3),
    VSM_TNF_ENT varchar(3),
    VSM_TNF_NFE varchar(3),
    primary key (FIL_COD, COD)
);
insert into POM (FIL_COD, COD, RAZ_SOC, NME_FAN, PRD_COD, STA, CTL_VSM, VSM_TNF_ENT, VSM_TNF_NFE) values
    (1, 9001, 'Amostra 1', 'Amostra 1', 9001, 'Ativo', 'Não', 'Não', 'Não'),
    (1, 9002, 'Amostra 2', 'Amostra 2', 9002, 'Ativo', 'Sim', 'Não', 'Sim'),
    (1, 9003, 'Amostra 3', 'Amostra 3', 9003, 'Inativo', 'Não', 'Sim', 'Não');

create table PRM_DSV (
    FIL_COD     integer,
    COD         integer,
    CAT_PRI_COD integer,
    CAT_DSV_COD integer,
    PER         integer,
    primary key (FIL_COD, COD)
);
insert into PRM_DSV (FIL_COD, COD, CAT_PRI_COD, CAT_DSV_COD, PER) values
    (1, 9001, 9001, 9002, 91),
    (1, 9002, 9001, 9003, 92),
    (1, 9003, 9002, 9003, 93);

create table QUA (
    FIL_COD integer,
    SGL     varchar(1),
    NME     varchar(60),
    IND     varchar(3),
    STA     varchar(7),
    primary key (FIL_COD, SGL)
);
insert into QUA (FIL_COD, SGL, NME, IND, STA) values
    (1, 'X', 'Amostra 1', 'Sim', 'Ativo'),
    (1, 'Y', 'Amostra 2', 'Não', 'Ativo'),
    (1, 'Z', 'Amostra 3', 'Sim', 'Inativo');

create table GRP_CFA (
    FIL_COD integer,
    COD     integer,
    NME     varchar(60),
    STA     varchar(7),
    primary key (FIL_COD, COD)
);
insert into GRP_CFA (FIL_COD, COD, NME, STA) values
    (1, 9001, 'Amostra 1', 'Ativo'),
    (1, 9002, 'Amostra 2', 'Ativo'),
    (1, 9003, 'Amostra 3', 'Inativo');

create table MTV (
    FIL_COD integer,
    COD     integer,
    NME     varchar(60),
    STA     varchar(7),
    primary key (FIL_COD, COD)
);
insert into MTV (FIL_COD, COD, NME, STA) values
    (1, 9001, 'Amostra 1', 'Ativo'),
    (1, 9002, 'Amostra 2', 'Ativo'),
    (1, 9003, 'Amostra 3', 'Inativo');

create table PRD (
    FIL_COD integer,
    COD     integer,
    NME     varchar(60),
    STA     varchar(7),
    primary key (FIL_COD, COD)
);
insert into PRD (FIL_COD, COD, NME, STA) values
    (1, 9001, 'Amostra 1', 'Ativo'),
    (1, 9002, 'Amostra 2', 'Ativo'),
    (1, 9003, 'Amostra 3', 'Inativo');

create table RSP (
    FIL_COD integer,
    COD     integer,
    NME     varchar(60),
    STA     varchar(7),
    primary key (FIL_COD, COD)
);
insert into RSP (FIL_COD, COD, NME, STA) values
    (1, 9001, 'Amostra 1', 'Ativo'),
    (1, 9002, 'Amostra 2', 'Ativo'),
    (1, 9003, 'Amostra 3', 'Inativo');

create table TPO_DOC (
    FIL_COD integer,
    COD     integer,
    NME     varchar(60),
    STA     varchar(7),
    primary key (FIL_COD, COD)
);
insert into TPO_DOC (FIL_COD, COD, NME, STA) values
    (1, 9001, 'Amostra 1', 'Ativo'),
    (1, 9002, 'Amostra 2', 'Ativo'),
    (1, 9003, 'Amostra 3', 'Inativo');

create table TUR (
    FIL_COD integer,
    COD     integer,
    NME     varchar(60),
    STA     varchar(7),
    primary key (FIL_COD, COD)
);
insert into TUR (FIL_COD, COD, NME, STA) values
    (1, 9001, 'Amostra 1', 'Ativo'),
    (1, 9002, 'Amostra 2', 'Ativo'),
    (1, 9003, 'Amostra 3', 'Inativo');

create table VDD (
    FIL_COD integer,
    COD     integer,
    NME     varchar(60),
    STA     varchar(7),
    primary key (FIL_COD, COD)
);
insert into VDD (FIL_COD, COD, NME, STA) values
    (1, 9001, 'Amostra 1', 'Ativo'),
    (1, 9002, 'Amostra 2', 'Ativo'),
    (1, 9003, 'Amostra 3', 'Inativo');

-- Every other table: a branch, a code and a name.

do $$
declare
    t text;
begin
    foreach t in array array[
    'ACT', 'ACT_ADI', 'ACT_CUS', 'ACT_PED', 'ACT_TAB_CAT', 'ACT_TAB_CAT_ITE', 'ACT_TAB_CUS',
    'ACT_TAB_CUS_ITE', 'ACT_TAB_POM', 'ACT_TAB_POM_ITE', 'ACT_TAB_VRD', 'ACT_TAB_VRD_ITE',
    'ACT_V01', 'ACT_VEN', 'AGE', 'AGN', 'AGN_CNT', 'AMO', 'AMX_BXA', 'AMX_ENT', 'AMX_ENT_ITE',
    'AMX_EST', 'AMX_TNF', 'AMX_TNF_ITE', 'AMX_TNF_REQ_COM_BXA', 'APL', 'ATM', 'ATV', 'AUT_XML',
    'BCO', 'BLQ', 'BOL', 'CAM', 'CAM_ITE', 'CEN_CUS', 'CFA_CTB', 'CFOP', 'CHQ', 'CLI_FRN',
    'CNC_BCA', 'CNC_BCA_ITE', 'CND', 'CND_PAR', 'COT_COM', 'COT_COM_CFA', 'COT_COM_MAP',
    'COT_COM_PDT', 'CQT_CAM', 'CQT_CAM_ANA', 'CQT_CAM_PSO', 'CQT_CLA', 'CQT_CLA_ANA',
    'CQT_CLA_DSV', 'CQT_PTL', 'CQT_PTL_ANA', 'CQT_PTL_DEF', 'CQT_RCB', 'CQT_RCB_ANA',
    'CQT_RCB_FRT', 'CQT_RCB_FRT_DEF', 'CST_A', 'CST_B', 'CTA_CXA', 'CTA_CXA_CNV', 'CTA_CXA_ITE',
    'CTA_CXA_ITE_PGT_RCB_BXA', 'CTB_CLA', 'CTL_COL', 'CTL_COL_ITE', 'CUS', 'DAD', 'DOC', 'DSB',
    'EBL_PRO', 'EMB', 'EMP', 'ENX', 'EPC', 'EPT', 'EQP', 'ETD', 'ETD_PDT', 'ETQ', 'ETQ_BXA',
    'ETQ_NFP', 'ETQ_PSO', 'ETQ_TNF', 'ETQ_VSM', 'ETR', 'ETR_ITE', 'EXP', 'FAB', 'FIT_RCT',
    'FIT_RCT_PDT', 'FIT_RCT_QDR', 'FIT_RCT_TPO_RCT', 'FIT_RCT_TRT', 'FIT_RCT_TRT_QDR', 'FLT_REL',
    'FLT_REL_CAL', 'FLT_REL_CAM', 'FLT_REL_CAT', 'FLT_REL_CLA', 'FLT_REL_EMB', 'FLT_REL_FRT',
    'FLT_REL_GRP_VRD', 'FLT_REL_LOC', 'FLT_REL_MCA', 'FLT_REL_PDT', 'FLT_REL_POM', 'FLT_REL_PRD',
    'FLT_REL_PSO', 'FLT_REL_TPO', 'FLT_REL_TUR', 'FLT_REL_UND', 'FLT_REL_VRD', 'FLU_CXA',
    'FLU_CXA_PER', 'FLU_CXA_PER_ITE', 'FRE', 'FRT', 'FUN', 'GRP_ACT', 'GRP_CUS', 'GRP_FIN',
    'GRP_FIT', 'GRP_PDT', 'GRP_PRV', 'GRP_VRD', 'HST', 'ICMS', 'IPT', 'LCT', 'LCT_PAR',
    'LCT_PAR_CNC_BCA', 'LOT', 'LUG', 'MCA', 'MET', 'NTA_ENT', 'NTA_ENT_CBR_DUP', 'NTA_ENT_CBR_FAT',
    'NTA_ENT_DST', 'NTA_ENT_EMT', 'NTA_ENT_INF_ADD', 'NTA_ENT_ITE', 'NTA_ENT_PAG',
    'NTA_ENT_PAG_DET', 'NTA_ENT_PED_COM_BXA', 'NTA_ENT_TOT', 'NTA_ENT_TRA', 'NTA_FIS',
    'NTA_FIS_FAT', 'NTA_FIS_ITE', 'ORI', 'PDT_CFA', 'PDT_ITE', 'PDT_PED', 'PDT_PED_AUT_XML',
    'PDT_PED_DAD', 'PDT_PED_DFR', 'PDT_PED_FAT', 'PDT_PED_ITE', 'PDT_PED_ITE_BXA',
    'PDT_PED_ITE_CAR', 'PDT_PED_ITE_DEV', 'PDT_PED_ITE_DIM', 'PDT_PED_ITE_DIM_ADI', 'PDT_PED_TRA',
    'PED_COM', 'PED_COM_ITE', 'PGT_RCB', 'POM_ACT_V01_TAB_FRI', 'PRM_COL', 'PRP', 'PRV', 'PSO',
    'QDR', 'QUI', 'REE', 'REQ_COM', 'REQ_COM_ITE', 'RGT', 'RLC', 'ROM', 'ROM_BXA', 'ROM_TNF',
    'SOL', 'STO', 'TEL', 'TLH', 'TMP_AMB', 'TOX', 'TPO', 'TPO_APL', 'TPO_COL', 'TPO_RCT', 'TRA',
    'TRT', 'UND', 'USU_LOG', 'VEI', 'VRD'
    ] loop
        execute format('create table %s (FIL_COD integer, COD integer, NME varchar(60), '
                       'primary key (FIL_COD, COD))', t);
        execute format('insert into %s (FIL_COD, COD, NME) values '
                       '(1, 9001, %L), (1, 9002, %L), (1, 9003, %L)',
                       t, 'Amostra 1', 'Amostra 2', 'Amostra 3');
    end loop;
end
$$;

-- Standalone sequences, advanced so that a recreated one is told apart.

create sequence SEQ_ETQ;
create sequence SEQ_ROM;
create sequence SEQ_LCT;
create sequence SEQ_NTA_FIS;
do $$
begin
    perform setval('seq_etq', 41);
    perform setval('seq_rom', 17);
    perform setval('seq_lct', 230);
    perform setval('seq_nta_fis', 1500);
end
$$;
